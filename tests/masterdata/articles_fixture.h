/*
 * Builds a test fixture on top of PartyTest whose data folder also holds the article, VAT-code and
 * payment-term tables, created, indexed and declared as registers in SetUp. Tests then write rows
 * straight into those tables with addRow or its wrappers, and call the register functions.
 * inspectList must be queued on the script before the call that opens a picker. Its SeenList must
 * outlive that call, because the step fills it by reference. CallingFields stands in for the
 * calling dialog whose code and description fields a picker fills.
 */
#pragma once

#include "party_fixture.h"

#include "framework/picker.h"
#include "masterdata/articoli.h"
#include "masterdata/code_register.h"
#include "masterdata/codiva.h"
#include "masterdata/pagament.h"
#include "masterdata/vat_table.h"

#include <QVBoxLayout>

// One article row as the tests write it.
struct Article
{
    const char *code;
    const char *description;
    // labour, material and consumables go to MANODOP, CONSUMO and ATTREZZO and choose the row's
    // colour in the lists; an article with both labour and material shows the labour colour.
    bool labour = false;
    bool material = false;
    bool consumables = false;
    double opening = 0;
    double loaded = 0;
    double unloaded = 0;
};

// A data folder with the article, VAT-code and payment-term tables, their registers declared.
class ArticlesTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // The pictures are set before any table or list is built; the formatted cells the tests
        // compare, such as a stock of "12,50", come out in these pictures.
        framework::program().PC_QTA = QStringLiteral("@E 999,999.99");
        framework::program().PC_COL = QStringLiteral("@E 999,999");
        framework::program().PC_PU = QStringLiteral("@E 999,999.99");
        framework::program().PC_COS = QStringLiteral("@E 99999.9999");
        // The tables are created first, then indexed with a throwaway label and meter, and only
        // then declared as registers; IVA_PUB is emptied last so no entries from an earlier test
        // remain in it.
        masterdata::ART_DB();
        masterdata::IVA_DB();
        masterdata::PAG_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::ART_IDX(label, meter);
        masterdata::IVA_IDX(label, meter);
        masterdata::PAG_IDX(label, meter);
        masterdata::declareArticles();
        masterdata::declareRegister(masterdata::vatCodes());
        masterdata::declareRegister(masterdata::paymentTerms());
        masterdata::IVA_PUB().clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the register functions declared under these three prefixes are
        // forgotten and IVA_PUB is emptied before the base teardown runs.
        forgetRegisterFunctions({"ART_", "IVA_", "PAG_"});
        masterdata::IVA_PUB().clear();
        PartyTest::TearDown();
    }

    // Appends a row of values to a table, as another program or workstation would.
    static void addRow(const QString &table, const std::vector<std::pair<QString, xbase::Value>> &row)
    {
        // Each call opens its own work area and closes it again, so the row is on disk before the
        // code under test opens the table; a field that setValue refuses fails the test with that
        // field's name.
        table::WorkArea area;
        ASSERT_EQ(area.open(table, false), table::OpenResult::Opened);
        ASSERT_TRUE(area.append());
        for (const auto &[field, value] : row)
            ASSERT_TRUE(area.setValue(field, value)) << field.toStdString();
        // The row is committed before the locks are released and the area closed, so the next open
        // of the table sees it.
        area.commit();
        area.unlockAll();
        area.close();
    }
    static void addArticle(const Article &a)
    {
        // Every article gets the unit "NR"; tests that need other fields, such as a unit of "KG",
        // call addRow directly.
        addRow("ARTICOLI", {{"CODART", xbase::Value(QString::fromUtf8(a.code))},
                            {"DESART", xbase::Value(QString::fromUtf8(a.description))},
                            {"UM", xbase::Value(QStringLiteral("NR"))},
                            {"MANODOP", xbase::Value(a.labour)},
                            {"CONSUMO", xbase::Value(a.material)},
                            {"ATTREZZO", xbase::Value(a.consumables)},
                            {"INIQT", xbase::Value(a.opening)},
                            {"CARQT", xbase::Value(a.loaded)},
                            {"SCAQT", xbase::Value(a.unloaded)}});
    }
    // share goes to INDEDU and is 0 unless given.
    static void addVat(int code, int rate, const char *description, int share = 0)
    {
        addRow("CODIVA", {{"CODIVA", xbase::Value(code)},
                          {"ALIQUOTA", xbase::Value(rate)},
                          {"DESIVA", xbase::Value(QString::fromUtf8(description))},
                          {"INDEDU", xbase::Value(share)}});
    }
    // Each entry of lines becomes one field: the first goes to BON1, the second to BON2 and so on;
    // with no lines only the code and description are written.
    static void addTerm(int code, const char *description, const QStringList &lines = {})
    {
        std::vector<std::pair<QString, xbase::Value>> row = {
            {"CODPAG", xbase::Value(code)},
            {"DESPAG", xbase::Value(QString::fromUtf8(description))}};
        for (int i = 0; i < lines.size(); ++i)
            row.emplace_back(QStringLiteral("BON%1").arg(i + 1), xbase::Value(lines[i]));
        addRow("PAGAMENT", row);
    }

    // The list window just opened by an entry.
    framework::ListWindow *openedList() { return activate(lastShownListWindow()); }

    // What the next picker list showed before it was closed or a row chosen.
    struct SeenList
    {
        bool opened = false;
        QString caption;
        QSize size;
        int order = 0;
        QStringList row; // the selected row's cells, trimmed
        QColor colour;   // the selected row's text colour
    };
    // Queues one step for the next modal. A picker is read and then closed with Return, which
    // chooses its selected row, when choose is true, and with Escape otherwise. Any other modal is
    // closed and seen.opened stays false.
    void inspectList(SeenList &seen, bool choose)
    {
        script->then([&seen, choose](QWidget &modal) {
            auto *list = qobject_cast<framework::PickerDialog *>(&modal);
            if (!list) {
                modal.close();
                return;
            }
            seen.opened = true;
            seen.caption = list->windowTitle();
            seen.size = list->size();
            seen.order = list->record().area()->order();
            // The cells and the colour are read from the row the picker stands on, before the key
            // closes it.
            for (int c = 0; c < list->grid()->columnCount(); ++c)
                seen.row << list->grid()->cellText(c).trimmed();
            const QModelIndex index = list->grid()->view()->model()->index(
                list->grid()->selectedRow(), 0);
            seen.colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
            QTest::keyClick(list->grid()->view(), choose ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
};

// A calling dialog with a code field and a description field over its buffers.
struct CallingFields
{
    // The code buffer takes start and the description buffer 50 blanks; a text start gives a
    // 15-wide "@!" code field, a number a 3-wide "999" one. The layout reparents both fields to
    // host, so host owns them and deletes them with itself.
    CallingFields(framework::EditBuffers &buffers, const QString &code, const xbase::Value &start,
                  const QString &description)
    {
        buffers.set(code, start);
        buffers.set(description, xbase::Value(QString(50, QLatin1Char(' '))));
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        codeField = new gui::EditField(buffers.ref(code), start.isText() ? "@!" : "999", nullptr,
                                       start.isText() ? 15 : 3);
        descriptionField = new gui::EditField(buffers.ref(description), "", nullptr, 50);
        layout->addWidget(codeField);
        layout->addWidget(descriptionField);
        host->show();
    }
    std::unique_ptr<QWidget> host;
    gui::EditField *codeField = nullptr;
    gui::EditField *descriptionField = nullptr;
};
