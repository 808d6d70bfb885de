/*
 * Checks that every document kind numbered by a series refuses to open or save while no series of
 * its type letter exists, and that it works when one does. Each test loops over seriesKinds,
 * adding and removing rows of the EMIDOC series table around each kind, so every kind starts with
 * none of its own. Queued modal answers drive the party search, the picker and the message boxes.
 * everyTable hashes the data files before and after, so a refusal is shown to write nothing. A
 * last test shows that a stored document numbered 0 still loads, changes and deletes.
 */
#include "document_kinds.h"
#include "invoice_fixture.h"

#include "documents/ddt.h"
#include "documents/fatture.h"
#include "documents/notacre.h"
#include "framework/picker.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>

using documents::SaveOutcome;

namespace {

// Every kind numbered by its series: how it is opened, loaded and named.
struct SeriesKind
{
    const char *type;     // the series' type letter
    const char *typeName; // the type as the series dialog lists it
    // Returns the kind's description: its header and line tables and the fields for number,
    // letter, party and date.
    const documents::DocumentKind &(*kind)();
    bool (*open)(int mode, framework::WindowRecord *record);
    bool (*load)(const table::WorkArea &header, documents::DocumentState &state);
    // The party code stored in the new document: customer 1, or supplier 4 for the supplier order.
    int party;
    const char *partyName; // typed into the party picker's search
    const char *notSaved;  // the save's refusal, mode 1
};

const std::vector<SeriesKind> &seriesKinds()
{
    // A function-local static, so the table is built once, on first use, and later calls return
    // references into that same vector.
    static const std::vector<SeriesKind> kinds = {
        {"F", "FATTURA", documents::invoiceKind, documents::FAT_GET, documents::FAT_RIE, 1, "ROSSI",
         "FATTURA NON SALVATA !"},
        {"N", "NOTA DI CREDITO", documents::creditNoteKind, documents::NOT_GET, documents::NOT_RIE,
         1, "ROSSI", "NOTA CREDITO NON SALVATA !"},
        {"D", "DOCUMENTO DI TRASPORTO", documents::deliveryNoteKind, documents::DDT_GET,
         documents::DDT_RIE, 1, "ROSSI", "DOCUMENTO DI TRASPORTO NON SALVATO !"},
        {"P", "PREVENTIVO", quoteKind, documents::PRV_GET, documents::PRV_RIE, 1, "ROSSI",
         "PREVENTIVO NON SALVATO !"},
        {"O", "ORDINE FORNITORE", orderKind, documents::OFR_GET, documents::OFR_RIE, 4,
         "FERRAMENTA", "ORDINE FORNITORE NON SALVATO !"},
    };
    return kinds;
}

QString missingSeriesText(const SeriesKind &kind)
{
    // %1 is the kind's type name as the series dialog lists it, so each kind's message names its
    // own type.
    return QString::fromUtf8("Manca l'Emittente Documento di tipo \"%1\": è la serie che dà il "
                             "numero ai nuovi documenti di questo tipo.\nCrearlo in \"Archivio\" > "
                             "\"Emittenti Documento\", con TIPO DOCUMENTO \"%1\" e il PROGRESSIVO "
                             "da cui iniziare la numerazione.")
        .arg(QLatin1String(kind.typeName));
}

QString tableOf(const table::TableSchema *schema)
{
    return QString::fromLatin1(schema->name);
}

// A data folder with every numbered document's tables, a supplier, and no numbering series.
class MissingSeriesTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        // The invoice tables come from InvoiceTest; these add the other kinds' header and line
        // tables and the supplier table.
        makeTables({&documents::NOTACRE, &documents::NOTACRE2, &documents::DDT, &documents::DDT2,
                    &documents::PREVENT, &documents::PREVENT2, &documents::ORDFOR,
                    &documents::ORDFOR2, &masterdata::FORNITO});
        addRecord("FORNITO", {{"CODFOR", 4}, {"DESFOR", "FERRAMENTA SPA"}, {"VIA", "VIA PO 9"}});
    }

    // A series of every type but this kind's: a series of another type does not number it.
    static void addOtherSeries(const SeriesKind &kind)
    {
        // The other kinds get codes 11, 12, and so on, leaving 1 and 2 free for the series the
        // tests add for the kind itself.
        int code = 10;
        for (const SeriesKind &other : seriesKinds())
            if (QLatin1String(other.type) != QLatin1String(kind.type))
                addSeries(other.type, ++code, 50, "X");
    }

    // Removes the series of the code (0: every series).
    static void removeSeries(int code = 0)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("EMIDOC", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip()) {
            if (code == 0 || area.value(u"CODDOC").number() == code) {
                // Each row is locked, marked deleted and committed one at a time; a failed lock
                // stops the helper through ASSERT.
                ASSERT_TRUE(area.lockRecord());
                area.markDeleted();
                area.commit();
            }
        }
    }

    // A new document of the kind for its party, today, with one line, as its dialog would hold
    // it once the number was shown.
    static documents::DocumentState newDocument(const SeriesKind &kind)
    {
        const documents::DocumentKind &document = kind.kind();
        documents::DocumentState state;
        documents::startBlank(document, state);
        // The number buffer then holds the series' next number, as the dialog shows it, without
        // moving the counter.
        showNextNumber(document, state.buffers);
        state.buffers.set(framework::EditBuffers::nameFor(document.partyField), kind.party);
        state.buffers.set(framework::EditBuffers::nameFor(document.dateField), day("10-04-2026"));
        state.rows = {priced("", "CANCELLO", 22, 2, 50, 100)};
        // The priced line is followed by blank rows up to 41, and only the priced line is stored,
        // as stored() later counts.
        state.rows.resize(41);
        return state;
    }

    static SaveOutcome save(const SeriesKind &kind, int mode, documents::DocumentState &state,
                            SeenBox *seen)
    {
        // The kind's totals are worked into the buffers first, so the save stores current totals.
        kind.kind().totals(state.rows, state.buffers);
        // Queues OK for the message box the save shows and records its text in seen.
        modals().answer(QStringLiteral("OK"), seen);
        return documents::saveDocument(kind.kind(), mode, state);
    }

    // {number, letter} of every stored header of the kind, and the count of its lines.
    static std::pair<std::vector<std::pair<int, QString>>, int> stored(const SeriesKind &kind)
    {
        const documents::DocumentKind &document = kind.kind();
        std::vector<std::pair<int, QString>> headers;
        table::WorkArea area;
        // The check that the index matches the table makes each refused or completed save also
        // prove the index was not left out of step.
        EXPECT_EQ(area.open(tableOf(document.header), false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        // Kinds without a letter field report an empty letter, so the comparisons hold for every
        // kind.
        for (area.goTop(); !area.eof(); area.skip())
            headers.emplace_back(int(area.value(document.numberField).number()),
                                 document.letterField.isEmpty()
                                     ? QString()
                                     : area.value(document.letterField).text().trimmed());
        table::WorkArea lineArea;
        EXPECT_EQ(lineArea.open(tableOf(document.lines), false), table::OpenResult::Opened);
        int lines = 0;
        for (lineArea.goTop(); !lineArea.eof(); lineArea.skip())
            ++lines;
        return {headers, lines};
    }

    // The bytes of every table a document's opening or save could write, and of the save
    // records: a refusal changes none of them.
    QByteArray everyTable() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QStringList files = QDir(folder()).entryList(QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // Only table, index, memo and journal files count; any other file in the folder is
            // left out of the hash.
            if (!file.endsWith(".DBF") && !file.endsWith(".CDX") && !file.endsWith(".FPT") &&
                !file.endsWith(".JRN"))
                continue;
            QFile data(path(file));
            EXPECT_TRUE(data.open(QIODevice::ReadOnly)) << file.toStdString();
            // The name is hashed with the bytes, so a file created or removed changes the hash as
            // well as a changed one.
            hash.addData(file.toUtf8());
            hash.addData(data.readAll());
        }
        return hash.result();
    }

    // A stored document of the kind numbered 0, as an older save left it when no series was
    // there: saved while the series gave 0, the series then removed.
    void storeNumberZero(const SeriesKind &kind)
    {
        // The series has counter 0 and no letter, so the save stores number 0; removing it then
        // leaves the document with no series.
        addSeries(kind.type, 1, 0, "");
        documents::DocumentState state = newDocument(kind);
        SeenBox seen;
        ASSERT_EQ(save(kind, 1, state, &seen), SaveOutcome::Saved) << seen.text.toStdString();
        removeSeries(1);
        ASSERT_EQ(stored(kind).first, (std::vector<std::pair<int, QString>>{{0, QString()}}));
    }
};

TEST_F(MissingSeriesTest, ANewDocumentWithoutItsSeriesIsToldAndDoesNotOpen)
{
    for (const SeriesKind &kind : seriesKinds()) {
        SCOPED_TRACE(kind.typeName);
        // Series of every other type are present, so the refusal shows that only a series of the
        // kind's own letter counts.
        addOtherSeries(kind);
        const QByteArray before = everyTable();
        SeenBox seen;
        modals().answer(QStringLiteral("OK"), &seen);
        // Told before the party is asked for: no search prompt, no picker, no dialog.
        EXPECT_FALSE(kind.open(1, nullptr));
        EXPECT_TRUE(modals().done());
        EXPECT_EQ(seen.text, missingSeriesText(kind));
        EXPECT_EQ(seen.caption, QStringLiteral("Mureno"));
        // Only one modal is recorded, so the open stopped at the message without reaching the
        // party prompt or the picker.
        EXPECT_EQ(modals().seen.size(), 1u) << "one message, then nothing more";
        EXPECT_EQ(everyTable(), before);
        EXPECT_EQ(stored(kind).first.size(), 0u);
        modals().seen.clear();
        // Every series is removed, so the next kind in the loop starts with none again.
        removeSeries(); // none again for the next kind
    }
}

TEST_F(MissingSeriesTest, ASeriesRemovedWhileThePartyIsChosenKeepsTheDialogShut)
{
    const SeriesKind &kind = seriesKinds().front();
    addSeries(kind.type, 1, 7, "A");
    // The first queued handler types the party into the search prompt and presses its &CERCA
    // button.
    modals().then([&kind](QWidget &prompt) {
        QTest::keyClicks(prompt.findChild<gui::EditField *>("searchField"), kind.partyName);
        for (QPushButton *button : prompt.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&CERCA"))
                button->click();
    });
    modals().then<framework::PickerDialog>([](framework::PickerDialog &picker) {
        // The series is removed while the picker is up, so the check must run again after the
        // party is chosen, not only on entry.
        removeSeries(1); // by a colleague, meanwhile
        QTest::keyClick(picker.grid()->view(), Qt::Key_Return);
    });
    SeenBox seen;
    modals().answer(QStringLiteral("OK"), &seen);
    EXPECT_FALSE(kind.open(1, nullptr));
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(seen.text, missingSeriesText(kind));
    EXPECT_TRUE(stored(kind).first.empty());
}

TEST_F(MissingSeriesTest, ASaveWithoutItsSeriesIsRefusedAndWritesNothing)
{
    for (const SeriesKind &kind : seriesKinds()) {
        SCOPED_TRACE(kind.typeName);
        // Opened while its series was there; the series removed before the save.
        addSeries(kind.type, 1, 7, "A");
        documents::DocumentState state = newDocument(kind);
        // The number 7 is shown while the series exists; the save must not store that stale number
        // once the series is gone.
        EXPECT_EQ(
            state.buffers.value(framework::EditBuffers::nameFor(kind.kind().numberField)).number(),
            7);
        removeSeries(1);
        addOtherSeries(kind);
        const QByteArray before = everyTable();
        // Pressed again after the refusal, it is refused again: never a document numbered 0.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SeenBox seen;
            EXPECT_EQ(save(kind, 1, state, &seen), SaveOutcome::NotSaved);
            EXPECT_EQ(seen.text, QLatin1String(kind.notSaved) + QStringLiteral("\n\n") +
                                     missingSeriesText(kind));
            // NOK is expected to be 1 after each refusal, and the tables hash the same as before
            // the presses.
            EXPECT_EQ(state.NOK, 1);
        }
        EXPECT_EQ(everyTable(), before);
        EXPECT_EQ(stored(kind), (std::pair<std::vector<std::pair<int, QString>>, int>{{}, 0}));
        // A refused save posts nothing, like the quote and order saves.
        EXPECT_TRUE(posted().empty());
        removeSeries();
    }
}

TEST_F(MissingSeriesTest, WithItsSeriesANewDocumentOpensWithItsNumberAndIsSavedUnderIt)
{
    for (const SeriesKind &kind : seriesKinds()) {
        SCOPED_TRACE(kind.typeName);
        addOtherSeries(kind);
        addSeries(kind.type, 2, 21, "Z");
        const QString numberBuffer = framework::EditBuffers::nameFor(kind.kind().numberField);

        // The party's search, its picker, then the dialog showing the series' next number.
        modals().then([&kind](QWidget &prompt) {
            QTest::keyClicks(prompt.findChild<gui::EditField *>("searchField"), kind.partyName);
            for (QPushButton *button : prompt.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&CERCA"))
                    button->click();
        });
        modals().then<framework::PickerDialog>([](framework::PickerDialog &picker) {
            QTest::keyClick(picker.grid()->view(), Qt::Key_Return);
        });
        int shown = -1;
        // The dialog's number buffer is read as soon as it is shown; the answer is queued for the
        // question that closing the dialog brings up.
        modals().then<documents::DocumentDialog>([&](documents::DocumentDialog &dialog) {
            shown = int(dialog.buffers().value(numberBuffer).number());
            modals().answer(QString::fromUtf8("S\u00ec"));
            dialog.reject();
        });
        EXPECT_TRUE(kind.open(1, nullptr));
        EXPECT_TRUE(modals().done());
        EXPECT_EQ(shown, 21);
        // Opening only shows the next number: counter 21 stays, and the save later stores 21 and
        // moves it to 22.
        EXPECT_EQ(seriesCounter(2), 21) << "only shown";

        documents::DocumentState state = newDocument(kind);
        SeenBox seen;
        EXPECT_EQ(save(kind, 1, state, &seen), SaveOutcome::Saved) << seen.text.toStdString();
        // Only kinds with a letter field store the series' letter Z.
        const QString letter = kind.kind().letterField.isEmpty() ? QString() : QStringLiteral("Z");
        EXPECT_EQ(stored(kind),
                  (std::pair<std::vector<std::pair<int, QString>>, int>{{{21, letter}}, 1}));
        EXPECT_EQ(seriesCounter(2), 22);
        removeSeries();
    }
}

TEST_F(MissingSeriesTest, AStoredDocumentNumberedZeroStillLoadsChangesAndDeletes)
{
    for (const SeriesKind &kind : seriesKinds()) {
        SCOPED_TRACE(kind.typeName);
        storeNumberZero(kind);
        const documents::DocumentKind &document = kind.kind();

        documents::DocumentState loaded;
        documents::startBlank(document, loaded);
        {
            table::WorkArea area;
            ASSERT_EQ(area.open(tableOf(document.header), false), table::OpenResult::Opened);
            // The number-0 document is the only header, so the top record is the one stored by
            // storeNumberZero.
            area.goTop();
            ASSERT_TRUE(kind.load(area, loaded));
        }
        EXPECT_EQ(loaded.rows.size(), 1u);
        loaded.rows.front().description = QStringLiteral("CANCELLO ZINCATO");
        loaded.rows.resize(41);
        SeenBox changed;
        // Mode 2 saves a change to the loaded document: it keeps number 0 and its single line,
        // with the new description.
        ASSERT_EQ(save(kind, 2, loaded, &changed), SaveOutcome::Saved)
            << changed.text.toStdString();
        EXPECT_EQ(stored(kind),
                  (std::pair<std::vector<std::pair<int, QString>>, int>{{{0, QString()}}, 1}));
        {
            table::WorkArea lines;
            ASSERT_EQ(lines.open(tableOf(document.lines), false), table::OpenResult::Opened);
            lines.goTop();
            // The description column of the line table is found through the kind's line fields,
            // since its name differs between kinds.
            const auto description =
                std::find_if(document.lineFields.begin(), document.lineFields.end(),
                             [](const documents::LineField &field) {
                                 return field.part == documents::LinePart::Description;
                             });
            ASSERT_NE(description, document.lineFields.end());
            EXPECT_EQ(lines.value(description->field).text().trimmed(),
                      QStringLiteral("CANCELLO ZINCATO"));
        }

        documents::DocumentState again;
        documents::startBlank(document, again);
        {
            table::WorkArea area;
            ASSERT_EQ(area.open(tableOf(document.header), false), table::OpenResult::Opened);
            area.goTop();
            ASSERT_TRUE(kind.load(area, again));
        }
        SeenBox deleted;
        // Mode 3 deletes: afterwards neither header nor line remains.
        ASSERT_EQ(save(kind, 3, again, &deleted), SaveOutcome::Saved) << deleted.text.toStdString();
        EXPECT_EQ(stored(kind), (std::pair<std::vector<std::pair<int, QString>>, int>{{}, 0}));
        EXPECT_TRUE(posted().empty());
        removeSeries();
    }
}

} // namespace
