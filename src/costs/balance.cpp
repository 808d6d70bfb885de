#include "costs/balance.h"

#include "costs/ledger_side.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/radio_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/xbase/dates.h"
#include "printing/form_page.h"
#include "printing/printer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace costs {

namespace {

constexpr double kFirstRow = 6.3;
constexpr double kRowStep = 1.2;
constexpr double kLastRow = 60;
constexpr double kFrameTop = 4;

// The page's fonts: Arial 12 normal and bold, made for the printer.
struct Fonts
{
    QFont normal;
    QFont bold;
};

// Where each side has got to on the page, and the page check.
class BalancePage
{
public:
    BalancePage(printing::TPrinter &printer, Fonts fonts)
        : m_page(printer), m_fonts(std::move(fonts))
    {}

    printing::FormPage &page() { return m_page; }
    const Fonts &fonts() const { return m_fonts; }

    double costRow = kFirstRow;
    double revenueRow = kFirstRow;

    // The divider between the two sides, from the frame's top to below the lower side.
    void divider()
    {
        m_page.box(kFrameTop, 39.7, std::max(costRow, revenueRow) + 1, 40.3);
    }

    // `BILA_PAG`: a side that has passed row 58 closes the page; both go on at row 1.
    void check()
    {
        if (costRow + 2 <= kLastRow && revenueRow + 2 <= kLastRow)
            return;
        divider();
        printing::PAGEEND();
        printing::PAGEBEGIN();
        costRow = 1;
        revenueRow = 1;
    }

private:
    printing::FormPage m_page;
    Fonts m_fonts;
};

// One side's columns on the page.
struct SideColumns
{
    double text;        // a heading's description starts here
    double amountEnd;   // its amount ends here
    double labelEnd;    // the totals' labels end here
    double lineLeft;    // the line over the total
    double lineRight;
};

constexpr SideColumns kCostColumns{3, 39, 29, 30, 39.7};
constexpr SideColumns kRevenueColumns{42, 77.5, 68, 69, 78};

// The least room between a text and the figure beside it, in columns.
constexpr double kClearance = 1;
// How far a description may be condensed to stay clear of its figure (percent of its width).
constexpr int kNarrowest = 50;

QString figure(Cents cents)
{
    return amountText(cents);
}

// Draws a figure ending at end; returns the column where it starts.
double sayFigure(printing::FormPage &grid, double row, double end, Cents amount, const QFont &font)
{
    const QString text = figure(amount);
    grid.sayRight(row, end, text, font);
    return end - grid.columnsOf(text, font);
}

// A label and its figure: the figure ends where the side's figures end, the label where the
// side's labels end, or further left when it would touch a wide figure.
void labelledFigure(BalancePage &page, const SideColumns &side, double row, const QString &label,
                    Cents amount)
{
    const QFont &font = page.fonts().bold;
    const double figureStart = sayFigure(page.page(), row, side.amountEnd, amount, font);
    page.page().sayRight(row, std::min(side.labelEnd, figureStart - kClearance), label, font);
}

// A heading's row: its figure, and its description from the side's text column, condensed
// (and, past that, cut) where it would run into the figure.
void headingRow(BalancePage &page, const SideColumns &side, double row, const QString &name,
                Cents amount)
{
    printing::FormPage &grid = page.page();
    const QFont &font = page.fonts().normal;
    const double room = sayFigure(grid, row, side.amountEnd, amount, font) - kClearance - side.text;
    QFont fitted = font;
    QString text = name;
    const double width = grid.columnsOf(text, font);
    if (width > room) {
        fitted.setStretch(std::max(kNarrowest, int(100 * room / width)));
        while (!text.isEmpty() && grid.columnsOf(text, fitted) > room) {
            text.chop(2);
            text += QChar(0x2026); // an ellipsis marks the cut
        }
    }
    grid.say(row, side.text, text, fitted);
}

// A total's line and its label and figure in bold; row moves on by one.
void totalLine(BalancePage &page, const SideColumns &side, double &row, const QString &label,
               Cents amount)
{
    page.page().line(row - 0.5, side.lineLeft, row - 0.5, side.lineRight);
    labelledFigure(page, side, row, label, amount);
    row += 1;
}

// The profit (on the cost side) or the loss (on the revenue side) and the squaring total.
void squaring(BalancePage &page, const SideColumns &side, double &row, const QString &label,
              Cents difference, Cents squared)
{
    row += 1;
    labelledFigure(page, side, row, label, difference);
    row += 2;
    page.check();
    totalLine(page, side, row, QStringLiteral("TOTALE A PAREGGIO"), squared);
}

// The period dialog of the balance: "Bilancio al" a date, or "Bilancio dal" a date "al" a date.
class BalanceDialog final : public gui::Dialog
{
public:
    explicit BalanceDialog(BalancePeriod &period)
    {
        setWindowTitle(QStringLiteral("Bilancio Contabile"));
        setAccessibleName(windowTitle());
        setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("BILA_ICO")));
        const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
        const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

        auto *box = add(new gui::GroupBox(QStringLiteral("Periodo")), 0.5, 1, 100, 40);
        box->setFont(labelFont);
        box->setAccessibleName(QStringLiteral("Periodo"));
        auto *kinds = new gui::RadioMenu(
            gui::ValueRef{[&period] { return xbase::Value(period.NPER); },
                          [&period](const xbase::Value &value) { period.NPER = int(value.number()); }},
            box);
        const QString texts[] = {QStringLiteral("Bilancio al"), QStringLiteral("Bilancio dal")};
        for (int kind = 0; kind < 2; ++kind) {
            QRadioButton *button = kinds->addItem(texts[kind], box);
            button->setFont(labelFont);
            button->setAccessibleName(texts[kind]);
            add(button, gui::SAY_R(1 + kind), 1, 72, 10, box);
        }
        auto date = [&](xbase::Date &value, const QString &name, double row, double column) {
            auto *picker = new gui::DatePicker(
                gui::ValueRef{[&value] { return xbase::Value(value); },
                              [&value](const xbase::Value &chosen) {
                                  // Each date is required: an emptied one keeps its last value.
                                  if (!chosen.date().isEmpty())
                                      value = chosen.date();
                              }});
            picker->setFont(fieldFont);
            picker->setAccessibleName(name);
            add(picker, gui::GET_R(row), column, 56, 12, box);
            return picker;
        };
        gui::DatePicker *upTo = date(period.ADATA, QStringLiteral("Bilancio al"), 1, 7.5);
        gui::DatePicker *from = date(period.AINIZ, QStringLiteral("Dal"), 2, 7.5);
        auto *al = new gui::Say(QStringLiteral("al"));
        al->setFont(labelFont);
        al->setAlignment(Qt::AlignCenter);
        add(al, gui::SAY_R(2), 12.9, 9, 10, box);
        gui::DatePicker *to = date(period.AFINE, QStringLiteral("Al"), 2, 14.2);
        const QRect content = box->childrenRect();
        const int margin = content.left();
        box->resize(content.right() + margin, content.bottom() + margin / 2);

        setWhen(upTo, [&period] { return period.NPER == BalancePeriod::UpTo; });
        setWhen(from, [&period] { return period.NPER == BalancePeriod::Between; });
        setWhen(to, [&period] { return period.NPER == BalancePeriod::Between; });
        QObject::connect(kinds, &gui::RadioMenu::changed, this, &gui::Dialog::refreshWhens);
        refreshWhens();

        const double row = box->geometry().bottom() / units().rowPixels() + 0.8;
        const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
        addButton(
            QStringLiteral("&CONFERMA"), row, 1, 60, 18,
            [this] {
                m_confirmed = true;
                closeAccepted();
            },
            true)
            ->setFont(buttonFont);
        addButton(QStringLiteral("&ESCI"), row, 10, 60, 18, [this] { closeAccepted(); }, false, true)
            ->setFont(buttonFont);
        add(new gui::Bitmap(QStringLiteral("BILA_GET"), units().size(28, 28)), row - 0.3, 40, 28,
            28);
        const QRect all = childrenRect();
        setFixedSize(all.right() + box->geometry().left(), all.bottom() + box->geometry().left());
        centreOnScreen();
    }

    bool confirmed() const { return m_confirmed; }

private:
    bool m_confirmed = false;
};

} // namespace

BalancePeriod BalancePeriod::startingOn(const xbase::Date &today)
{
    BalancePeriod period;
    period.ADATA = today;
    period.AINIZ = today;
    period.AFINE = today;
    return period;
}

bool BalancePeriod::accepts(const xbase::Date &registered) const
{
    if (NPER == Between)
        return !(registered < AINIZ) && !(AFINE < registered);
    return !(ADATA < registered);
}

QString BalancePeriod::title() const
{
    if (NPER == Between)
        return QStringLiteral("BILANCIO CONTABILE DAL ") + xbase::dtoc(AINIZ) +
               QStringLiteral(" AL ") + xbase::dtoc(AFINE);
    return QStringLiteral("BILANCIO CONTABILE AL ") + xbase::dtoc(ADATA);
}

std::optional<BalanceTotals> balanceTotals(const BalancePeriod &period, gui::Meter *meter)
{
    const DateTest counts = [period](const xbase::Date &registered) {
        return period.accepts(registered);
    };
    std::optional<SideTotals> costs = totalByHeading(costSide(), counts, nullptr, meter);
    if (!costs)
        return std::nullopt;
    std::optional<SideTotals> revenues = totalByHeading(revenueSide(), counts, nullptr, meter);
    if (!revenues)
        return std::nullopt;
    return BalanceTotals{std::move(*costs), std::move(*revenues)};
}

void drawBalance(printing::TPrinter &printer, const QString &company, const QString &title,
                 const BalanceTotals &totals)
{
    Fonts fonts{printer.MakeFont(QStringLiteral("Arial"), 12),
                printer.MakeFont(QStringLiteral("Arial"), 12, true)};
    printer.SetFont(fonts.normal);
    BalancePage page(printer, fonts);
    printing::FormPage &grid = page.page();
    constexpr double kWholePage = printing::FormPage::kColumns;
    constexpr double kHalfPage = kWholePage / 2;

    printing::PAGEBEGIN();
    grid.sayCentred(1, 1, kWholePage, company, fonts.normal);
    grid.sayCentred(2.5, 1, kWholePage, title, fonts.normal);
    grid.box(kFrameTop, 2, 5.8, 39.7);
    grid.box(kFrameTop, 40.3, 5.8, 78);
    grid.sayCentred(4.5, 1, kHalfPage, QStringLiteral("COSTI"), fonts.normal);
    grid.sayCentred(4.5, 40, kHalfPage, QStringLiteral("RICAVI"), fonts.normal);

    const std::vector<HeadingTotal> &costs = totals.costs.lines;
    const std::vector<HeadingTotal> &revenues = totals.revenues.lines;
    const std::size_t rows = std::max(costs.size(), revenues.size());
    for (std::size_t i = 0; i < rows; ++i) {
        // A heading whose movements come to 0 takes no row.
        if (i < costs.size() && costs[i].total != 0) {
            headingRow(page, kCostColumns, page.costRow, costs[i].name, costs[i].total);
            page.costRow += kRowStep;
        }
        if (i < revenues.size() && revenues[i].total != 0) {
            headingRow(page, kRevenueColumns, page.revenueRow, revenues[i].name, revenues[i].total);
            page.revenueRow += kRowStep;
        }
        page.check();
    }

    const Cents cost = totals.costs.total;
    const Cents revenue = totals.revenues.total;
    page.costRow += 1;
    totalLine(page, kCostColumns, page.costRow, QStringLiteral("TOTALE COSTI"), cost);
    page.revenueRow += 1;
    totalLine(page, kRevenueColumns, page.revenueRow, QStringLiteral("TOTALE RICAVI"), revenue);
    page.check();

    if (revenue > cost)
        squaring(page, kCostColumns, page.costRow, QStringLiteral("UTILE D'ESERCIZIO"),
                 revenue - cost, revenue);
    else if (cost > revenue)
        squaring(page, kRevenueColumns, page.revenueRow, QStringLiteral("PERDITA D'ESERCIZIO"),
                 cost - revenue, cost);

    page.divider();
    printing::PAGEEND();
}

std::optional<BalanceTotals> balanceTotalsShown(const BalancePeriod &period)
{
    gui::MeterDialog progress(QApplication::activeWindow(), QStringLiteral("Bilancio Contabile"));
    progress.label()->say(period.title());
    progress.show();
    QApplication::processEvents();
    return balanceTotals(period, progress.meter());
}

bool printBalance(const BalancePeriod &period)
{
    const QString title = period.title();
    const std::optional<BalanceTotals> totals = balanceTotalsShown(period);
    if (!totals)
        return false;
    const QString company = companyLine();

    printing::TPrinter *printer = printing::PRINTBEGIN(title, false, true);
    if (!printer || !printer->hDC()) {
        printing::PRINTEND();
        return false;
    }
    drawBalance(*printer, company, title, *totals);
    printing::PRINTEND();
    return true;
}

bool selectBalance()
{
    BalancePeriod period = BalancePeriod::startingOn(xbase::Date::today());
    BalanceDialog dialog(period);
    dialog.exec();
    if (dialog.confirmed())
        printBalance(period);
    return true;
}

} // namespace costs
