#pragma once

#include "masterdata/archivi.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "framework/list_report.h"
#include "masterdata/party_edit_dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// One party row as the tests write it.
struct Party
{
    int code;
    const char *name;
    const char *second = "";
    const char *street = "";
    const char *town = "";
    const char *province = "";
    const char *postcode = "";
    const char *vat = "";
    const char *fiscal = "";
    const char *phone = "";
    const char *mobile = "";
    const char *email = "";
};

// What a message box showed and which button answered it.
struct SeenBox
{
    QString caption;
    QString text;
    QString defaultButton;
};

// Answers the modal windows that come up, in order: each step runs on the next modal window
// (a message box, a dialog) once it is up. Boxes are answered by the text of a button.
class ModalScript final : public QObject
{
public:
    using Step = std::function<void(QWidget &modal)>;

    void then(Step step)
    {
        m_steps.push_back(std::move(step));
        if (m_steps.size() == 1)
            poll(QPointer<QWidget>());
    }
    // The next modal must be a message box: record it and press button.
    void answer(const QString &button)
    {
        then([this, button](QWidget &modal) {
            auto *box = qobject_cast<QMessageBox *>(&modal);
            if (!box) {
                m_unexpected << modal.windowTitle();
                modal.close();
                return;
            }
            seen.push_back({box->windowTitle(), box->text(),
                            box->defaultButton() ? box->defaultButton()->text() : QString()});
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().remove(QLatin1Char('&')) == button) {
                    b->click();
                    return;
                }
            }
            box->close();
        });
    }
    bool done() const { return m_steps.empty(); }
    std::vector<SeenBox> seen;
    QStringList m_unexpected;

private:
    // A step may open the next modal inside itself (a click that saves and reports): the next
    // poll is armed before the step runs. A modal already answered is not taken again.
    void poll(QPointer<QWidget> previous, int attempts = 400)
    {
        QTimer::singleShot(10, this, [this, previous, attempts] {
            if (m_steps.empty())
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || (previous && modal == previous.data())) {
                if (attempts > 0)
                    poll(previous, attempts - 1);
                else
                    m_steps.clear();
                return;
            }
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            if (!m_steps.empty())
                poll(QPointer<QWidget>(modal));
            step(*modal);
        });
    }

    std::deque<Step> m_steps;
};

// A data folder with the customer and supplier tables made by their creators and rebuilders,
// the registers declared and the list prints going to the report builder.
class PartyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        framework::program().PC_COD = QStringLiteral("@E 999,999");
        masterdata::CLI_DB();
        masterdata::FOR_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::CLI_IDX(label, meter);
        masterdata::FOR_IDX(label, meter);
        masterdata::declareRegister(masterdata::customers());
        masterdata::declareRegister(masterdata::suppliers());
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        script.reset();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<framework::ListWindow *>(widget))
                delete widget;
        }
        table::workAreas().closeAll();
        framework::RegisterFunctions::instance().forget(QStringLiteral("CLI_"));
        framework::RegisterFunctions::instance().forget(QStringLiteral("FOR_"));
        framework::setListReportRunner({});
        QDir::setCurrent(m_previous);
    }

    static void addParty(const masterdata::PartyRegister &reg, const Party &p, bool deleted = false)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open(reg.names.table, false), table::OpenResult::Opened);
        ASSERT_TRUE(area.append());
        const std::pair<QString, const char *> texts[] = {
            {reg.nameField, p.name}, {"DESAGG", p.second}, {"VIA", p.street}, {"CITTA", p.town},
            {"PROV", p.province},    {"CAP", p.postcode},  {"PIVA", p.vat},   {"CODFISC", p.fiscal},
            {"TELEFONO", p.phone},   {"CELL", p.mobile},   {"EMAIL", p.email}};
        ASSERT_TRUE(area.setValue(reg.names.codeField, xbase::Value(p.code)));
        for (const auto &[field, text] : texts)
            ASSERT_TRUE(area.setValue(field, xbase::Value(QString::fromUtf8(text))));
        if (deleted)
            area.markDeleted();
        area.commit();
        area.unlockAll();
        area.close();
    }
    static void addCustomers(const std::vector<Party> &parties)
    {
        for (const Party &p : parties)
            addParty(masterdata::customers(), p);
    }

    // Opens the register's list window and gives it.
    framework::ListWindow *openList(const masterdata::PartyRegister &reg)
    {
        masterdata::openList(reg);
        framework::ListWindow *found = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<framework::ListWindow *>(widget); w && w->isVisible())
                found = w;
        if (found) {
            QApplication::setActiveWindow(found);
            found->grid()->setFocus();
        }
        QApplication::processEvents();
        return found;
    }

    static void press(framework::ListWindow &window, int qtKey)
    {
        QTest::keyClick(window.grid()->view(), Qt::Key(qtKey));
        QApplication::processEvents();
    }

    static QPushButton *button(QWidget &window, const QString &caption)
    {
        for (QPushButton *b : window.findChildren<QPushButton *>())
            if (b->text() == caption && b->isVisible())
                return b;
        return nullptr;
    }

    static QStringList buttonCaptions(QWidget &window)
    {
        QStringList captions;
        for (QPushButton *b : window.findChildren<QPushButton *>())
            if (b->isVisible())
                captions << b->text();
        return captions;
    }

    std::unique_ptr<ModalScript> script = std::make_unique<ModalScript>();
    QTemporaryDir m_dir;
    QString m_previous;
};
