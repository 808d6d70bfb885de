#pragma once

#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/zefofw.h"
#include "platform/gui/modal_answer.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "support/other_workstation.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// What a message box showed; the box is answered by the button with the given text.
struct SeenBox
{
    bool shown = false;
    QString caption;
    QString text;
    QString defaultButton;
};

// Answers the next message box (within about two seconds) from a timer owned by context, so
// that a box that never came cannot be answered by a later test.
inline void answerBoxFrom(QObject *context, SeenBox &seen, const QString &button,
                          int attempts = 200)
{
    QTimer::singleShot(10, context, [context, &seen, button, attempts] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (attempts > 0)
                answerBoxFrom(context, seen, button, attempts - 1);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton *b : box->buttons()) {
            if (b->text().remove(QLatin1Char('&')) == button) {
                b->click();
                return;
            }
        }
        box->close();
    });
}

// A small register made for the tests: table "VOCI" (alias "VOC_n") in its own data folder,
// with codes 7, 10, 12, 15, 20 and five orders: code, name, town, date, town + name.
class RegisterFixture : public testing::Test
{
protected:
    struct Row
    {
        int code;
        const char *name;
        const char *town;
        const char *date;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        createTable();
    }

    void TearDown() override
    {
        m_answers.reset();
        releaseChild();
        table::workAreas().closeAll();
        framework::RegisterFunctions::instance().forget(QStringLiteral("VOC_"));
        QDir::setCurrent(m_previous);
    }

    static std::vector<Row> rows()
    {
        return {{10, "BIANCHI", "MILANO", "20260301"},
                {12, "ROSSI", "ROMA", "20260115"},
                {15, "VERDI", "ROMA", "20251231"},
                {20, "NERI", "TORINO", "20260630"},
                {7, "ABATE", "ROMA", "20260210"}};
    }

    void createTable()
    {
        table::WorkArea::create(QStringLiteral("VOCI"), {{QStringLiteral("CODICE"), 'N', 6, 0},
                                                         {QStringLiteral("NOME"), 'C', 30, 0},
                                                         {QStringLiteral("CITTA"), 'C', 20, 0},
                                                         {QStringLiteral("DATA"), 'D', 8, 0},
                                                         {QStringLiteral("NOTE"), 'M', 10, 0}});
        table::WorkArea area;
        ASSERT_EQ(area.open(QStringLiteral("VOCI"), true), table::OpenResult::Opened);
        area.createTag(QStringLiteral("CODICE1"), QStringLiteral("CODICE"));
        area.createTag(QStringLiteral("NOME2"), QStringLiteral("NOME"));
        area.createTag(QStringLiteral("CITTA3"), QStringLiteral("CITTA"));
        area.createTag(QStringLiteral("DATA4"), QStringLiteral("DATA"));
        area.createTag(QStringLiteral("CITNOM5"), QStringLiteral("CITTA+NOME"));
        for (const Row &row : rows()) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CODICE", xbase::Value(row.code));
            area.setValue(u"NOME", xbase::Value(row.name));
            area.setValue(u"CITTA", xbase::Value(row.town));
            area.setValue(u"DATA", xbase::Value(xbase::stod(QString::fromLatin1(row.date))));
            area.commit();
            area.unlockAll();
        }
        area.close();
    }

    // The other workstation (the disabled child test of framework_child.cpp) in a role
    // ("lockRecord2": holds a lock on record 2; "holdAppend": holds the append lock), until
    // releaseChild().
    void startChild(const QString &role)
    {
        m_child = std::make_unique<OtherWorkstation>();
        ASSERT_TRUE(m_child->start(m_dir.path(), QStringLiteral("DISABLED_FrameworkChild.Run"),
                                   {{QStringLiteral("MURENO_FRAMEWORK_CHILD_ROLE"), role},
                                    {QStringLiteral("MURENO_FRAMEWORK_CHILD_FOLDER"),
                                     m_dir.path()}}));
        ASSERT_TRUE(m_child->waitReady());
    }

    void releaseChild() { m_child.reset(); }

    bool waitForFile(const QString &name, int milliseconds = 10000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(m_dir.filePath(name))) {
            if (timer.elapsed() > milliseconds)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    void answerBox(SeenBox &seen, const QString &button)
    {
        answerBoxFrom(m_answers.get(), seen, button);
    }

    QTemporaryDir m_dir;
    QString m_previous;
    std::unique_ptr<OtherWorkstation> m_child;
    std::unique_ptr<QObject> m_answers = std::make_unique<QObject>(); // owns pending answers
};
