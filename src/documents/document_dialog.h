#pragma once

#include "documents/document_store.h"
#include "platform/gui/dialog.h"

#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QPushButton;

namespace gui {
class EditField;
class Folder;
class Grid;
} // namespace gui
namespace framework {
class LineGrid;
struct LineColumn;
struct WindowRecord;
} // namespace framework

namespace table {
class WorkArea;
}

namespace documents {

class DocumentDialog;

// A total shown under the grid: its large label and its buffer.
struct TotalField
{
    QString label;  // "IMPONIBILE"
    QString buffer; // "ATOTIMP"
};

// How a kind's entry dialog looks beyond what every document shares (address box, number,
// letter and date, the folder with the line grid and the free text, buttons by mode, the exit
// question).
struct DocumentLayout
{
    QString icon;        // "FAT_ICO"
    QString numberLabel; // "FATTURA": the large label before the number
    std::vector<TotalField> totals;
    // The grid's columns over the dialog's rows.
    std::function<std::vector<framework::LineColumn>(DocumentDialog &)> columns;
    // The kind's own fields: beside the header (lines 2 to 4, columns 32 to 60), and at the
    // bottom left (from footerLine(), columns 0 to 35).
    std::function<void(DocumentDialog &)> headerFields;
    std::function<void(DocumentDialog &)> footerFields;
    // The totals are computed at opening and again before a save (invoices); otherwise the
    // dialog opens with the figures it was loaded with and saves those of the last grid key.
    bool totalsBeforeSave = true;
    // Modes 3 and 4 show the totals as stored instead of computing them from the lines.
    bool storedTotalsWhenShown = false;
    // Runs once the dialog is built (the kind's own controls, keys and colours).
    std::function<void(DocumentDialog &)> finish;
    // Runs before a save of mode 1 or 2: false when the document must not be saved (it told
    // why and gave the focus to the field to correct).
    std::function<bool(DocumentDialog &)> saveCheck;
    // The closing check in place of the kind's exit question; true lets the dialog close.
    std::function<bool(DocumentDialog &)> closeCheck;
    // A third folder page after the line grid and the free text, with the kind's fields on it
    // (none when the title is empty).
    QString extraPage;
    std::function<void(DocumentDialog &, QWidget *page)> extraPageFields;
    // The letter shown after the number when the kind stores none (a quote's series letter,
    // shown and never kept); empty: the kind's letter field.
    QString shownLetter;
};

// The entry dialog of a document in mode 1 (new), 2 (modify), 3 (delete) or 4 (show), over a
// state already filled (a new document's party and number, or a loaded document).
class DocumentDialog final : public gui::Dialog
{
    Q_OBJECT
public:
    DocumentDialog(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                   DocumentState &state, const QString &title, QWidget *parent = nullptr);
    ~DocumentDialog() override;

    const DocumentKind &kind() const { return m_kind; }
    int mode() const { return m_mode; }
    bool editable() const { return m_mode == 1 || m_mode == 2; }
    DocumentState &state() { return m_state; }
    framework::EditBuffers &buffers() { return m_state.buffers; }
    std::vector<LineRow> &rows() { return m_state.rows; }
    framework::LineGrid &lineGrid() const { return *m_lines; }
    QPushButton *actionButton() const { return m_action; }

    // A field over a buffer in the values' font, named after the buffer and read out by label;
    // display-only outside modes 1 and 2 or when asked.
    gui::EditField *makeField(const QString &buffer, const QString &picture, const QString &label,
                              bool displayOnly = false);
    // The large bold label of the documents.
    QWidget *largeLabel(const QString &text);
    QWidget *smallLabel(const QString &text);
    // The first line under the folder.
    static double footerLine();

    // The totals into the buffers, then into their fields (`*_TOT`).
    void computeTotals();
    // A field of the kind's own that shows a figure of the totals: read again with them.
    void showsTotal(gui::EditField *field) { m_totalFields.push_back(field); }
    // The save of the dialog's mode; closes the dialog when the document was saved.
    void save();
    // The same save, leaving the dialog open whatever the outcome (a closing check saving).
    SaveOutcome saveInPlace();
    // A push button after the dialog's own ones on the button row.
    QPushButton *addActionButton(const QString &caption, std::function<void()> action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildAddressBox();
    void buildHeader();
    void buildFolder();
    void buildTotals();
    void buildButtons();
    void widenForColumns();
    bool mayClose();
    // Labels too long for their place move left to end before right (pixels), on one edge.
    void fitBefore(const std::vector<QWidget *> &labels, int right);

    const DocumentKind &m_kind;
    const DocumentLayout &m_layout;
    int m_mode;
    DocumentState &m_state;
    framework::LineGrid *m_lines = nullptr; // child
    QWidget *m_addressBox = nullptr;        // child
    gui::Folder *m_folder = nullptr;        // child
    std::array<gui::EditField *, 5> m_address{};
    std::vector<gui::EditField *> m_totalFields;
    QPushButton *m_action = nullptr;
    double m_nextButtonColumn = 0.5;
};

// The payment of the documents that have one: "Pagamento", the code field ASRCPAG validated by
// PAG_SEL (which fills ACODPAG, ADESPAG, ABON1..ABON4) and the description, on the header's
// row. The search field shows a loaded code in five digits, or blank.
void addPaymentFields(DocumentDialog &dialog, double row);
void setPaymentSearch(framework::EditBuffers &buffers);
void clearPaymentSearch(framework::EditBuffers &buffers);

// The kind's party register: its picker (the search prompt and list), the address lines
// NCL1..NCL5 from the party's buffers, and the dialog's change button (picker, party read
// again, address rebuilt).
bool selectParty(const DocumentKind &kind, framework::EditBuffers &buffers);
bool buildAddressLines(const DocumentKind &kind, framework::EditBuffers &buffers);
QString partyButtonCaption(const DocumentKind &kind); // "&CLIENTE", "&Fornitore"

// The address lines NCL1..NCL5 and 40 empty rows after the loaded ones, then the dialog, modal.
void runDocumentDialog(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                       DocumentState &state, const QString &title, QWidget *parent);

// `*_GET` of a kind in mode 1 to 4; record is the kind's list window's, or null when the menu
// opens a new document. prepare sets the kind's own starting buffers; mode 1 then picks the
// party (customer or supplier), reads it again and shows the series' next number with today's
// date; modes 2 to 4 load the list's current document with load (`*_RIE`). False when nothing opened (picker
// cancelled, no current document); true after the dialog closed (the list is then refreshed).
bool runDocumentEntry(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                      framework::WindowRecord *record,
                      const std::function<bool(const table::WorkArea &, DocumentState &)> &load,
                      const std::function<void(DocumentState &)> &prepare = {});

// The grid columns of the priced documents (invoices, credit notes): code, description, VAT
// code, quantity, price and amount, with their edit chain.
std::vector<framework::LineColumn> pricedLineColumns(DocumentDialog &dialog);
// The grid columns of the delivery notes: code, description, quantity and unit.
std::vector<framework::LineColumn> deliveryLineColumns(DocumentDialog &dialog);

// Switches of that edit chain for the documents priced from cost (job cards, quotes).
struct PricedColumns
{
    // The picked article brings its cost and its labour and material flags; a VAT code
    // confirmed as 0 makes a text line (quantity, price, amount and cost 0, on to the next row);
    // a price of 0 is accepted, and a typed price other than the row's sets the cost to 0.
    bool costed = false;
    // The price a picked article gives the row: always its sale price (invoices); its sale
    // price and cost only on a row that had neither code nor description (job cards); its cost
    // when the row's price is 0 (quotes).
    enum class ArticlePrice { Sale, SaleOnEmptyRow, CostWhenZero };
    ArticlePrice articlePrice = ArticlePrice::Sale;
    // With costed, the entry of quotes and supplier orders in place of the job card's: the VAT
    // code and the price are asked again while 0 (no text line), and a typed price becomes
    // the cost of a row that has none.
    bool quoteEntry = false;
    // "Pr.Costo" and "Tipologia" after the amount (job cards).
    bool costColumns = false;
    int codeWidth = 100;
};
std::vector<framework::LineColumn> markupLineColumns(DocumentDialog &dialog,
                                                     const PricedColumns &rules);

} // namespace documents
