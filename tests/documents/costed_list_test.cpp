/*
 * Tests the quote and supplier-order list windows, plus the bars of the invoice, credit-note and
 * delivery-note lists. CostedCase holds everything that differs between the two costed lists, and
 * each test loops over cases() so the same checks run on both. SetUp saves two documents of each
 * kind and marks the first one accepted, which gives every test one accepted total of 122,00 and
 * one pending total of 61,00. A test opens a list through its opener, finds the visible window by
 * its title, then drives the grid, the header clicks, the bar buttons and the search, reading
 * results from the window's work area.
 */
#include "costed_fixture.h"
#include "list_bar.h"
#include "list_search.h"

#include "documents/ddt.h"
#include "documents/fatture.h"
#include "documents/notacre.h"
#include "documents/ordfor.h"
#include "documents/prevent.h"
#include "masterdata/recorded_prints.h"
#include "support/accessible_names.h"
#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/window_record.h"
#include "platform/gui/grid.h"
#include "platform/gui/virtual_key.h"

#include <QHeaderView>
#include <QTableView>

namespace {

using documents::quote;
using documents::supplierOrder;

// What tells the quote list from the supplier-order list.
struct CostedCase
{
    const documents::CostedDocument &document;
    // Returns whether the list opened. The window itself is then looked up among the top-level
    // widgets by title.
    std::function<bool()> open;
    const char *title;
    const char *numberField;
    // The buffer that takes the reference text, "APRVDES" for quotes and "AORDDES" for orders.
    const char *referenceBuffer;
    // Customer 1 for quotes and supplier 4 for orders, the parties the fixtures provide.
    int party;
    QStringList headers;
    QStringList firstRow; // the accepted document's cells, trimmed
    QStringList printTitles;
    // Compared whole against barButtons(), in button order. Each entry has three parts separated
    // by '|'.
    QStringList bar;
    // The Totali message box's text: 122,00 accepted, and 61,00 pending (50 plus 22%).
    QString totals;
    QString toPending; // the status question on an accepted document
};

class CostedListTest : public CostedTest
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        // The credit-note and delivery-note tables are made here because TheDocumentListsBars
        // opens those lists as well.
        for (const table::TableSchema *schema : {&documents::NOTACRE, &documents::NOTACRE2,
                                                 &documents::DDT, &documents::DDT2})
            makeTable(*schema);
        documents::declareQuotes();
        documents::declareSupplierOrders();
        // Of each kind: the first document accepted (100 + 22% VAT), the second not (50 + 22%).
        for (const CostedCase &list : cases()) {
            // The first save takes the series' next number (5 for quotes, 9 for orders) and the
            // second takes the one after it. Both share the same party, so the party name alone
            // does not tell them apart.
            saveOne(list, day("15-03-2026"), "CUCINA", 100);
            saveOne(list, day("16-03-2026"), "BAGNO", 50);
            table::WorkArea area;
            ASSERT_EQ(area.open(QString::fromLatin1(list.document.kind.header->name), false),
                      table::OpenResult::Opened);
            // The top record is expected to be the CUCINA document. The colour check below relies
            // on CUCINA being the only accepted one.
            area.goTop();
            // ASSERT stops the setup if the record cannot be locked. The value is written,
            // committed and then unlocked so the lists see it.
            ASSERT_TRUE(area.lockRecord());
            area.setValue(u"FATTO", true);
            area.commit();
            area.unlockAll();
        }
    }

    // Saves one "OPERA" line at 22% in mode 1 (new). The amount is used as both price and cost, so
    // 100 gives a total of 122,00 and 50 gives 61,00.
    static void saveOne(const CostedCase &list, const xbase::Date &date, const char *reference,
                        double amount)
    {
        documents::DocumentState state = newDocument(
            list.document, list.party, date, {costed("", "OPERA", 22, 1, amount, amount)});
        state.buffers.set(list.referenceBuffer, QString::fromLatin1(reference));
        ASSERT_EQ(saveCosted(list.document, 1, state), documents::SaveOutcome::Saved);
    }

    // Built once and held as a function-local static. Each case keeps references to the document
    // objects that quote() and supplierOrder() return.
    static const std::vector<CostedCase> &cases()
    {
        static const std::vector<CostedCase> made = {
            {quote(), documents::PRV_BRW, "PREVENTIVI", "PRVNUM", "APRVDES", 1,
             {"Cliente", "Prev. N.", "Prev. del", "Riferimento", "Totale Prev."},
             {"ROSSI MARIO", "5", "15-03-2026", "CUCINA", "122,00"},
             {"PREVENTIVI", "Cliente", "Prev. N.", "Prev. del", "Rif.", "Totale Prev."},
             {"321|Nuovo    |[F1] Nuovo Preventivi", "322|Modifica |[F2] Modifica Preventivi",
              "323|Cancella |[F3] Cancella Preventivi", "324|Mostra   |[F4] Mostra Preventivi",
              "325|Anteprima|[F5] Anteprima Stampa Elenco Preventivi",
              "PRV_BAR|Stampa   |Stampa Preventivi", "CIT_BAR|Status   |Preventivo Accettato",
              "TOT_BAR|Totali   |Totale dei Preventivi"},
             QStringLiteral("TOTALE PREVENTIVI CONFERMATI € 122,00\n\n"
                            "TOTALE PREVENTIVI DA CONFERMARE € 61,00"),
             QStringLiteral("Preventivo da confermare ?")},
            {supplierOrder(), documents::OFR_BRW, "ORDINI FORNITORI", "ORDNUM", "AORDDES", 4,
             {"Fornitore", "Ord. N.", "Ord. del", "Riferimento", "Totale Ord."},
             {"FERRAMENTA SPA", "9", "15-03-2026", "CUCINA", "122,00"},
             {"ORDINI FORNITORI", "Fornitore", "Ord. N.", "Ord. del", "Riferimento",
              "Totale Ordine"},
             {"321|Nuovo    |[F1] Nuovo Ordini Fornitori",
              "322|Modifica |[F2] Modifica Ordini Fornitori",
              "323|Cancella |[F3] Cancella Ordini Fornitori",
              "324|Mostra   |[F4] Mostra Ordini Fornitori",
              "325|Anteprima|[F5] Anteprima Stampa Elenco Ordini Fornitori",
              "OFR_BAR|Stampa   |Stampa Ordini Fornitori",
              "CIT_BAR|Status   |Ordine Fornitore Accettato",
              "TOT_BAR|Totali   |Totale degli Ordini Fornitori"},
             QStringLiteral("TOTALE ORDINI FORNITORI CONFERMATI € 122,00\n\n"
                            "TOTALE ORDINI FORNITORI DA CONFERMARE € 61,00"),
             QStringLiteral("Ordine Fornitore da confermare ?")},
        };
        return made;
    }

    // Runs the opener, then returns the first visible ListWindow whose title matches exactly. It
    // returns null if none matches, and the callers ASSERT against that.
    static framework::ListWindow *open(const std::function<bool()> &opener, const char *title)
    {
        EXPECT_TRUE(opener());
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<framework::ListWindow *>(widget))
                if (window->isVisible() && window->windowTitle() == QLatin1String(title))
                    return window;
        return nullptr;
    }
};

TEST_F(CostedListTest, ColumnsHeaderClicksAndAcceptedDocumentsInGreen)
{
    for (const CostedCase &list : cases()) {
        framework::ListWindow *window = open(list.open, list.title);
        ASSERT_NE(window, nullptr) << list.title;
        EXPECT_EQ(unnamedControls(*window), "") << list.title;
        gui::Grid &grid = *window->grid();
        table::WorkArea &area = *window->record().area();
        // A list opens on order 1, the party-name order.
        EXPECT_EQ(area.order(), 1) << list.title;
        grid.goTop();
        ASSERT_EQ(grid.view()->model()->columnCount(), list.headers.size()) << list.title;
        for (int column = 0; column < list.headers.size(); ++column) {
            EXPECT_EQ(grid.header(column), list.headers[column]) << list.title;
            EXPECT_EQ(grid.cellText(column).trimmed(), list.firstRow[column]) << list.title;
        }
        // Checks the untrimmed number cell: six spaces before the number and one after, for
        // example "      5 ".
        EXPECT_EQ(grid.cellText(1), QStringLiteral("      ") + list.firstRow[1] + ' ')
            << list.title;

        // The accepted document in green; the other in the grid's own colour.
        QAbstractItemModel &model = *grid.view()->model();
        // The grid has two rows. Which one is accepted is read from column 3, since the row order
        // depends on order 1.
        for (int row = 0; row < 2; ++row) {
            // CUCINA marks the document that SetUp flagged with FATTO.
            const bool accepted = model.index(row, 3).data().toString().trimmed() == "CUCINA";
            // Only column 0's foreground role is checked. A pending row has no foreground data at
            // all, so the grid's own colour applies.
            const QVariant colour = model.index(row, 0).data(Qt::ForegroundRole);
            if (accepted)
                EXPECT_EQ(colour.value<QColor>(), QColor(0, 128, 0)) << list.title;
            else
                EXPECT_FALSE(colour.isValid()) << list.title;
        }

        // The headers order by name, number, total (the date's) and name with date.
        const std::vector<int> orders = {1, 2, 3, 4, 4};
        for (int column = 0; column < 5; ++column) {
            // Emitting the header's signal directly stands in for a mouse click on that section.
            grid.view()->horizontalHeader()->sectionClicked(column);
            // The expected orders are 1, 2, 3, 4 and 4: the reference and total columns both map
            // to order 4.
            EXPECT_EQ(area.order(), orders[std::size_t(column)])
                << list.title << " column " << column;
        }

        // The title is cleared first, so the check below shows that callInfo restores it.
        window->setWindowTitle(QString());
        EXPECT_TRUE(framework::callInfo(window->record()));
        EXPECT_EQ(window->windowTitle(), QLatin1String(list.title));
        window->close();
    }
}

TEST_F(CostedListTest, TheBarStatusAndTotals)
{
    for (const CostedCase &list : cases()) {
        framework::ListWindow *window = open(list.open, list.title);
        ASSERT_NE(window, nullptr) << list.title;
        EXPECT_EQ(barButtons(*window), list.bar) << list.title;

        SeenBox totals;
        // The answer is queued before the click, because Totali shows a message box; its text is
        // captured into totals.
        modals().answer(QStringLiteral("OK"), &totals);
        QAbstractButton *sums = barButton(*window, QStringLiteral("Totali"));
        ASSERT_NE(sums, nullptr);
        sums->click();
        EXPECT_EQ(totals.text, list.totals) << list.title;

        // The status switch asks on the current document; No changes nothing.
        table::WorkArea &area = *window->record().area();
        // Order 2 sorts by number, so the top record is the lower number, which is the accepted
        // CUCINA document.
        area.setOrder(2);
        window->grid()->goTop();
        SeenBox question;
        // Answering No to the question must leave FATTO true, which the check below confirms.
        modals().answer(QStringLiteral("No"), &question);
        QAbstractButton *status = barButton(*window, QStringLiteral("Status"));
        ASSERT_NE(status, nullptr);
        status->click();
        EXPECT_EQ(question.text, list.toPending) << list.title;
        EXPECT_TRUE(area.value(u"FATTO").logical()) << list.title;
        window->close();
    }
}

TEST_F(CostedListTest, TheListPrintTotalsTheRowsToTheCent)
{
    for (const CostedCase &list : cases()) {
        framework::ListWindow *window = open(list.open, list.title);
        ASSERT_NE(window, nullptr) << list.title;
        window->grid()->goTop();
        // Moves to the second row so the check below can show the print leaves the record pointer
        // where it was.
        window->grid()->skip(1);
        const std::uint32_t before = window->record().area()->recordNumber();
        RecordedPrints prints;
        // The key five past F1 starts the list print. RecordedPrints collects the devices and
        // texts it produced.
        framework::BRW_KEY(window->record(), gui::vk::F1 + 5);
        ASSERT_FALSE(prints.devices.empty()) << list.title;
        EXPECT_EQ(window->record().area()->recordNumber(), before) << list.title;
        const QStringList texts = prints.texts();
        for (const QString &title : list.printTitles)
            EXPECT_TRUE(texts.contains(title)) << list.title << ' ' << title.toStdString();
        // Both references appear, along with each total and their sum: 122,00 + 61,00 = 183,00.
        for (const char *cell : {"CUCINA", "BAGNO", "122,00", "61,00", "183,00"})
            EXPECT_TRUE(texts.contains(QLatin1String(cell)))
                << list.title << ' ' << cell << ": " << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(list.firstRow[1])) << list.title;
        window->close();
    }
}

TEST_F(CostedListTest, ANumberIsSoughtByNumberAndATextByName)
{
    for (const CostedCase &list : cases()) {
        framework::ListWindow *window = open(list.open, list.title);
        ASSERT_NE(window, nullptr) << list.title;
        table::WorkArea &area = *window->record().area();
        // The second document's number is the first one's plus one: 6 for quotes, 10 for orders.
        const int second = list.firstRow[1].toInt() + 1;
        answerListSearch(QString::number(second));
        // A numeric answer switches the list to order 2 and lands on that number.
        EXPECT_TRUE(framework::callSearch(window->record(), 0));
        EXPECT_EQ(area.order(), 2) << list.title;
        EXPECT_EQ(area.value(QString::fromLatin1(list.numberField)).number(), second);

        // The first three letters of the party, lowercased ("ros" or "fer"), make a text search.
        // It switches to order 1 and lands on the earlier document.
        answerListSearch(list.firstRow[0].left(3).toLower());
        EXPECT_TRUE(framework::callSearch(window->record(), 0));
        EXPECT_EQ(area.order(), 1) << list.title;
        EXPECT_EQ(area.value(QString::fromLatin1(list.numberField)).number(), second - 1);
        window->close();
    }
}

// The invoice, credit-note and delivery-note lists: the first five standard buttons and the
// document's print.
TEST_F(CostedListTest, TheDocumentListsBars)
{
    // These lists are declared here only; the costed lists are declared in SetUp.
    documents::declareInvoices();
    documents::declareCreditNotes();
    documents::declareDeliveryNotes();
    const struct
    {
        std::function<bool()> open;
        const char *title;
        QString singular;
        QString plural;
        QString print;
    } lists[] = {
        {documents::FAT_BRW, "FATTURE", "Fattura", "Fatture", "FAT_BAR"},
        {documents::NOT_BRW, "NOTE CREDITO", "Nota Credito", "Note Credito", "NOT_BAR"},
        {documents::DDT_BRW, "DOCUMENTI DI TRASPORTO", "Documento di Trasporto",
         "Documenti di Trasporto", "DDT_BAR"},
    };
    for (const auto &list : lists) {
        framework::ListWindow *window = open(list.open, list.title);
        ASSERT_NE(window, nullptr) << list.title;
        // These lists also open on order 1.
        EXPECT_EQ(window->record().area()->order(), 1) << list.title;
        // These bars stop after the six standard and print buttons. There are no Status or Totali
        // buttons, unlike the costed lists.
        EXPECT_EQ(barButtons(*window),
                  (QStringList{"321|Nuovo    |[F1] Nuovo " + list.singular,
                               "322|Modifica |[F2] Modifica " + list.singular,
                               "323|Cancella |[F3] Cancella " + list.singular,
                               "324|Mostra   |[F4] Mostra " + list.singular,
                               "325|Anteprima|[F5] Anteprima Stampa Elenco " + list.plural,
                               list.print + "|Stampa   |Stampa " + list.singular}))
            << list.title;
        window->setWindowTitle(QString());
        EXPECT_TRUE(framework::callInfo(window->record()));
        EXPECT_EQ(window->windowTitle(), QLatin1String(list.title));
        window->close();
    }
}

} // namespace
