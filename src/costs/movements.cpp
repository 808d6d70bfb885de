/*
 * Provides a side's movements window and its card window, which share one window spec, one edit
 * dialog and one balance display. openMovements and openCard open a ListWindow, store the bare
 * title (and, for a card, the heading's code and name) as window properties, then call
 * showBalance. showBalance sums IMPORTO over the area in cents and rewrites the window title and
 * the bar label. declareMovements registers, under each prefix, the edit, copy-back, info, print
 * and search callbacks the framework calls. The info callback recomputes the balance.
 */
#include "costs/movements.h"

#include "costs/headings.h"
#include "costs/ledger_side.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/period.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"

#include <QLabel>

namespace costs {

namespace {

// Order 1 is the order both windows open in and the order openOnStartDate seeks in, by
// registration date.
constexpr int kDateOrder = 1;
// Only windows that carry this property get their title rewritten by showBalance.
constexpr char kOwnTitle[] = "ownTitle";       // the window's title before its balance
// Set by openCard, so that a new movement added from a card starts on the card's heading.
constexpr char kHeadingCode[] = "headingCode"; // a card's heading
constexpr char kHeadingName[] = "headingName";

// Used for the printed total. It takes the program's PZ_IMP, or "@ZE 999,999,999.99" when that is
// empty. amountPicture takes PC_IMP instead.
QString totalPicture()
{
    const QString picture = framework::program().PZ_IMP;
    return picture.isEmpty() ? QStringLiteral("@ZE 999,999,999.99") : picture;
}

framework::ListColumn dateColumn(double percent)
{
    return {QStringLiteral("Data Reg."),
            [](const table::WorkArea &area) { return xbase::dtoc(area.value(u"DATAREG").date()); },
            int(framework::BRW_COL(percent)), false, 0};
}

framework::ListColumn textColumn(const QString &header, const QString &field, double percent)
{
    return {header,
            [field](const table::WorkArea &area) {
                return xbase::trimRight(area.value(field).text());
            },
            int(framework::BRW_COL(percent)), false, 0};
}

framework::ListColumn amountColumn(double percent)
{
    return {QStringLiteral("Importo"),
            [](const table::WorkArea &area) {
                return xbase::Picture(amountPicture()).format(area.value(u"IMPORTO")) +
                       QLatin1Char(' ');
            },
            int(framework::BRW_COL(percent)), true, 0};
}

// Opens on the first movement dated on or after the start-up date, else on the last one.
void openOnStartDate(table::WorkArea &area)
{
    const xbase::Date start = framework::program().PRG_DATA;
    area.setOrder(kDateOrder);
    // Soft seek puts the area on the next later date when no movement has the exact date; the
    // caller's setting is restored afterwards. Example: start on the 10th with movements on the
    // 5th and 12th lands on the 12th. If every movement is before the 10th, eof follows and the
    // area moves to the last movement.
    const bool soft = area.softSeek();
    area.setSoftSeek(true);
    area.seek(xbase::Value(start.isEmpty() ? xbase::Date::today() : start));
    area.setSoftSeek(soft);
    if (area.eof())
        area.goBottom();
}

// What the movements window and the card share: six standard buttons (search through F8 and
// the pop-up menu only), the balance label, a bar without docking menu.
framework::ListWindowSpec movementWindow(const framework::RegisterNames &names)
{
    framework::ListWindowSpec spec;
    spec.names = names;
    spec.order = kDateOrder;
    spec.standardButtons = 6;
    spec.barDockMenu = false;
    spec.barLabel = framework::BarLabel{QStringLiteral("Saldo €"), QStringLiteral("Saldo"),
                                        gui::FontRegistry::font(QStringLiteral("Arial"), 34, true),
                                        QColor(0, 0, 128), QSize(331, 32)};
    return spec;
}

// Shows the window with its own title and balance.
framework::ListWindow *titled(framework::ListWindow *window, const QString &title)
{
    // A failed open passes through as nullptr, with no title or balance.
    if (!window)
        return nullptr;
    window->setProperty(kOwnTitle, title);
    showBalance(window->record());
    return window;
}

QString codeText(double code)
{
    // Code 0, meaning no heading, becomes six blanks instead of a formatted zero, so the heading
    // field starts empty.
    return code == 0 ? QString(6, QLatin1Char(' '))
                     : xbase::Picture(u"999999").format(xbase::Value(code));
}

// The movement dialog of the movements window and of the card (whose heading is its own).
class MovementDialog final : public framework::RegisterDialog
{
public:
    MovementDialog(const LedgerSide &side, int mode, framework::WindowRecord &record,
                   bool cardHeading)
        : framework::RegisterDialog(mode, record,
                                    {QStringLiteral("DATAREG"), QStringLiteral("DES1"),
                                     QStringLiteral("DES2"), QStringLiteral("IMPORTO"),
                                     side.codeField, side.nameField},
                                    labelFont()),
          m_side(side), m_cardHeading(cardHeading)
    {
        const QString code = framework::EditBuffers::nameFor(side.codeField);
        const QString name = framework::EditBuffers::nameFor(side.nameField);
        // In mode 1 the date starts on today. For a card it also takes the heading from the
        // window's properties, so the new movement belongs to the card's heading.
        if (mode == 1) {
            buffers().set(QStringLiteral("ADATAREG"), xbase::Value(xbase::Date::today()));
            if (cardHeading && record.window) {
                buffers().set(code, xbase::Value(record.window->property(kHeadingCode).toDouble()));
                buffers().set(name, xbase::Value(record.window->property(kHeadingName).toString()));
            }
        }
        // The typed heading field edits the search buffer, not the code buffer. The buffer is
        // filled from the code before build, so the field opens on the current heading's code.
        buffers().set(side.searchBuffer,
                      xbase::Value(codeText(buffers().value(code).number())));
        build();
    }

private:
    // Arial 18 bold for the labels, Lucida Console 18 for the fields.
    static QFont labelFont() { return gui::FontRegistry::shared(gui::SharedFont::Say); }
    void build();

    const LedgerSide &m_side;
    bool m_cardHeading;
    gui::EditField *m_code = nullptr;
    gui::EditField *m_name = nullptr;
};

void MovementDialog::build()
{
    setExtent(0, 0, 18, 90);
    gui::FormRows rows(*this, this, labelFont(), gui::FontRegistry::shared(gui::SharedFont::Get));
    const QString amountLabel = QStringLiteral("IMPORTO €");
    rows.setLabelColumn({m_side.headingLabel, QStringLiteral("DATA REG."),
                         QStringLiteral("DESCRIZIONE"), amountLabel},
                        75, 1);

    // selectHeading writes the chosen code and description into the buffers and fills the name
    // field beside this one.
    m_code = rows.addRow(0.5, m_side.headingLabel, makeField(m_side.searchBuffer,
                                                             QStringLiteral("@!")), 44);
    m_name = rows.addBeside(QString(), 4,
                            makeField(framework::EditBuffers::nameFor(m_side.nameField), {}), 280);
    m_name->setDisplayOnly(true);
    m_name->setAccessibleName(m_side.headingLabel.toLower());
    // On a card the heading is fixed by the card, so the field is display-only and gets no lookup.
    // Elsewhere the lookup and the required rule are added only when the dialog may edit.
    if (m_cardHeading) {
        m_code->setDisplayOnly(true);
    } else if (editable()) {
        m_code->setValid([this](gui::EditField &field) {
            return selectHeading(m_side, buffers(), &field, m_name);
        });
        setRequired(*m_code); // a movement belongs to a heading
    }

    gui::EditField *date = rows.addRow(1.6, QStringLiteral("DATA REG."),
                                       makeField(QStringLiteral("ADATAREG"), {}), 72);
    // A movement needs its date: leaving it empty ends the dialog without saving.
    connect(date, &gui::EditField::left, this, [this, date] {
        if (date->value().date().isEmpty())
            closeAccepted();
    });
    rows.addRow(2.7, QStringLiteral("DESCRIZIONE"), makeField(QStringLiteral("ADES1"), {}), 330);
    rows.addRow(3.8, QString(), makeField(QStringLiteral("ADES2"), {}), 330);
    rows.addRow(4.9, amountLabel, makeField(QStringLiteral("AIMPORTO"), amountPicture()), 100);

    addButtons(6.8, 1.5, 14);
    addPicture(6.6, 40);
}

bool editMovement(const LedgerSide &side, int mode, framework::WindowRecord &record,
                  bool cardHeading)
{
    // A refusal returns false without opening a dialog. Otherwise the result is true, however the
    // dialog was closed.
    if (!framework::canEdit(mode, record))
        return false;
    MovementDialog dialog(side, mode, record, cardHeading);
    dialog.exec();
    return true;
}

// Reads the figure from the given grid column and formats it with totalPicture. The column is
// marked as totalled.
framework::ListReportColumn printedAmount(const framework::WindowRecord &record, int column)
{
    framework::ListReportColumn amount;
    amount.title = QStringLiteral("Importo €");
    amount.width = 12;
    amount.alignRight = true;
    amount.number = framework::gridFigure(record, column);
    amount.picture = totalPicture();
    amount.total = true;
    return amount;
}

// The list print of the window's rows with the company line and its title (which carries the
// balance): the date, the texts of widths given, the amount totalled once at the end.
bool printRows(framework::WindowRecord &record, bool preview,
               const std::vector<std::pair<QString, int>> &texts)
{
    // Fails before building a report when the grid is gone or no table is open.
    QPointer<gui::Grid> grid = record.grid;
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    report.pageTotal = false;
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    // The text columns take grid columns 0, 1, … in order, and the amount takes the next one. The
    // movements' three texts put the amount on column 3 and the card's two put it on column 2,
    // which are the Importo columns of their grids.
    int column = 0;
    for (const auto &[title, width] : texts) {
        report.columns.push_back({title, width, false, cell(column)});
        ++column;
    }
    report.columns.push_back(printedAmount(record, column));
    return framework::printGridRows(record, report);
}

} // namespace

QString amountPicture()
{
    const QString picture = framework::program().PC_IMP;
    return picture.isEmpty() ? QStringLiteral("@E 999,999,999.99") : picture;
}

QString amountText(Cents cents)
{
    // The cents go back to a decimal amount, which is formatted with amountPicture and trimmed of
    // padding.
    return xbase::Picture(amountPicture()).format(xbase::Value(fromCents(cents))).trimmed();
}

Cents balanceOf(table::WorkArea &area)
{
    // The sum walks the whole area from the top, so the current position is kept first. A position
    // at eof is restored by going to the last record and skipping past it; any other position is
    // restored by its record number.
    const bool atEnd = area.eof();
    const std::uint32_t remembered = area.recordNumber();
    const int amount = area.fieldIndex(u"IMPORTO");
    Cents total = 0;
    for (area.goTop(); !area.eof(); area.skip())
        total += toCents(area.value(amount).number());
    if (atEnd) {
        area.goBottom();
        area.skip();
    } else {
        area.goTo(remembered);
    }
    return total;
}

QString showBalance(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || !record.window)
        return {};
    const QVariant own = record.window->property(kOwnTitle);
    // A window without its own title keeps its current title, which is returned unchanged.
    if (!own.isValid())
        return record.window->windowTitle();
    const QString figure = amountText(balanceOf(*area));
    // For example, "MOVIMENTI COSTI" followed by " - SALDO € " and the formatted balance.
    const QString title = own.toString() + QStringLiteral(" - SALDO € ") + figure;
    record.window->setWindowTitle(title);
    if (QLabel *label = framework::barLabel(record))
        label->setText(QStringLiteral("Saldo €  ") + figure);
    // The grid is redrawn after the title and the label are updated.
    if (record.grid)
        record.grid->refresh();
    return title;
}

framework::ListWindow *openMovements(const LedgerSide &side)
{
    framework::ListWindowSpec spec = movementWindow(side.movements);
    spec.columns = {dateColumn(12), textColumn(side.headingHeader, side.nameField, 28),
                    textColumn(QStringLiteral("Descrizione"), QStringLiteral("DES1"), 46),
                    amountColumn(12)};
    // Only the movements window sets header orders, numbering its four columns 1 to 4; the card
    // leaves them unset.
    for (int i = 0; i < int(spec.columns.size()); ++i)
        spec.columns[std::size_t(i)].headerOrder = i + 1;
    spec.prepare = openOnStartDate;
    return titled(framework::ListWindow::open(spec), side.movementsTitle);
}

framework::ListWindow *openCard(const LedgerSide &side, double code, const QString &name,
                                const framework::Period &period)
{
    // The selection limits the area to the heading's code and the period. The prepare step applies
    // it before seeking the start date, so the seek happens within the card's movements. It is
    // copied into the lambda, so it outlives this call.
    framework::CardSelection selection(side.cardTitle);
    selection.numberCode(side.codeField, code, name);
    selection.period(period);
    framework::ListWindowSpec spec = movementWindow(side.card);
    spec.columns = {dateColumn(12),
                    textColumn(QStringLiteral("Descrizione"), QStringLiteral("DES1"), 74),
                    amountColumn(12)};
    spec.prepare = [selection](table::WorkArea &area) {
        selection.apply(area);
        openOnStartDate(area);
    };
    framework::ListWindow *window = framework::ListWindow::open(spec);
    if (!window)
        return nullptr;
    // The properties are set only once the window exists. The name is stored trimmed, as the
    // dialog's prefill uses it.
    window->setProperty(kHeadingCode, code);
    window->setProperty(kHeadingName, name.trimmed());
    return titled(window, selection.title());
}

void declareMovements(const LedgerSide &side)
{
    // The info callback (INF) recomputes the title and the bar label from the current rows, and
    // always reports true.
    const auto balance = [](framework::WindowRecord &record) {
        showBalance(record);
        return true;
    };
    const auto search = [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    };

    framework::RegisterDeclaration movements;
    movements.prefix = side.movements.prefix;
    // The side is captured by reference; the sides are function statics, so the reference outlives
    // every call.
    movements.GET = [&side](int mode, framework::WindowRecord &record) {
        return editMovement(side, mode, record, false);
    };
    movements.REPL = framework::copyBuffersBack;
    movements.INF = balance;
    // The movements print the date (8), the heading (25) and the first description (32) before the
    // amount. The card prints the date (10) and the description (55). Both report true whatever
    // the print returned.
    movements.STA = [&side](framework::WindowRecord &record, bool preview) {
        printRows(record, preview,
                  {{QStringLiteral("Data Reg."), 8}, {side.headingHeader, 25},
                   {QStringLiteral("Descrizione"), 32}});
        return true;
    };
    movements.SRC = search;
    framework::RegisterFunctions::instance().declare(movements);

    framework::RegisterDeclaration card;
    card.prefix = side.card.prefix;
    card.GET = [&side](int mode, framework::WindowRecord &record) {
        return editMovement(side, mode, record, true);
    };
    card.REPL = framework::copyBuffersBack;
    card.INF = balance;
    card.STA = [](framework::WindowRecord &record, bool preview) {
        printRows(record, preview,
                  {{QStringLiteral("Data Reg."), 10}, {QStringLiteral("Descrizione"), 55}});
        return true;
    };
    card.SRC = search;
    framework::RegisterFunctions::instance().declare(card);
}

} // namespace costs
