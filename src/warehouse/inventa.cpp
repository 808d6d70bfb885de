/*
 * Builds the warehouse inventory report. A modal dialog fills an InventoryChoice, and INV2_ART
 * turns that choice into a report in the print preview. For current stock it reads the article
 * table directly. For a past date it first takes the temporary article copy, has VER_MAG recount
 * it to that date under a progress meter, and then prints from the copy. printInventory can filter
 * by article type, orders the articles by description and defines six columns. Every cell reads
 * the current record of the same work area that the report's source walks.
 */
#include "warehouse/inventa.h"

#include "framework/archives.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "masterdata/article_stock.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/radio_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "printing/rptbuild.h"
#include "warehouse/ver_mag.h"

#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace warehouse {

namespace {

const QString kCaption = QStringLiteral("Inventario Magazzino");

const ArticleType &chosenType(const InventoryChoice &choice)
{
    // A stray NTIP still picks a type. 0 maps to the first entry ("MATERIALI") and 7 maps to the
    // fourth ("ALTRO"). The position is then made zero-based for the array.
    const int position = std::clamp(choice.NTIP, 1, int(articleTypes().size()));
    return articleTypes()[std::size_t(position - 1)];
}

// Whether the current article is of the type: its flag set, or for "ALTRO" none of the three.
std::function<bool(const table::WorkArea &)> typeRule(const table::WorkArea &articles,
                                                      const ArticleType &type)
{
    // A flagged type matches when its logical field is true. The field index is resolved once
    // here, not once per record.
    if (type.flag) {
        const int flag = articles.fieldIndex(QString::fromLatin1(type.flag));
        return [flag](const table::WorkArea &article) { return article.value(flag).logical(); };
    }
    // For the flagless type, the rule collects the flag of every other type. An article matches
    // only when none of those flags is set. So an article flagged both CONSUMO and ATTREZZO falls
    // under both of those types and never under "ALTRO".
    std::vector<int> flags;
    for (const ArticleType &other : articleTypes())
        if (other.flag)
            flags.push_back(articles.fieldIndex(QString::fromLatin1(other.flag)));
    return [flags](const table::WorkArea &article) {
        for (const int flag : flags)
            if (article.value(flag).logical())
                return false;
        return true;
    };
}

QWidget *mainWindow()
{
    return framework::program().OMAINWIN.data();
}

void tellNotPrinted(const QStringList &reasons)
{
    // The heading and each reason are separated by CR LF, so each unavailable table gets its own
    // line.
    gui::msgStop(QStringLiteral("Inventario non stampato:\r\n") +
                     reasons.join(QStringLiteral("\r\n")),
                 kCaption, mainWindow());
}

QString unavailable(const QString &table)
{
    return QStringLiteral("Archivio ") + table + QStringLiteral(" non disponibile");
}

// The report over articles, in description order, into the preview; it returns once the
// preview is closed. The articles stay open (and a copy held) until then: the preview's
// worksheet reads them again.
void printInventory(table::WorkArea &articles, const InventoryChoice &choice, const QString &title)
{
    using namespace printing;
    const framework::Program &program = framework::program();
    // The filter is set on the work area itself. The report's walk and the preview's later reads
    // then skip the other types' articles.
    if (choice.NART == InventoryChoice::OfType)
        articles.setFilter(typeRule(articles, chosenType(choice)));
    articles.setOrder(2);
    articles.goTop();

    const int description = articles.fieldIndex(u"DESART");
    const int code = articles.fieldIndex(u"CODART");
    const int unit = articles.fieldIndex(u"UM");
    const bool average = choice.NCOS == InventoryChoice::AverageCost;
    // Only the field index differs between the two cost modes. The column heading switches on the
    // same flag further down.
    const int cost = articles.fieldIndex(average ? u"MEDCOS" : u"PRCOS");
    // The lambdas hold a pointer to the area, not values. Each evaluation therefore reads whatever
    // record the report source has just made current.
    table::WorkArea *area = &articles;
    const auto onHand = [area] { return masterdata::quantityOnHand(*area); };
    const auto unitCost = [area, cost] { return area->value(cost).number(); };
    const auto text = [area](int field) -> DataBlock {
        return [area, field](const TReport &) { return xbase::Value(area->value(field).text()); };
    };
    const auto figure = [](std::function<double()> number) -> DataBlock {
        return [number = std::move(number)](const TReport &) { return xbase::Value(number()); };
    };
    const QString left = QStringLiteral("LEFT");
    const QString right = QStringLiteral("RIGHT");

    RPTBEGIN({fixedText(title)},
             {fixedText(QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today()))},
             {pageNumberFooter()}, {}, {}, false, {}, {}, false, true, {}, {}, title, {}, left,
             right);
    RPTADDCOLUMN({fixedText(QStringLiteral("Descrizione"))}, 0, {text(description)}, 35, {}, {},
                 false, {}, left, false, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("Codice"))}, 0, {text(code)}, 15, {}, {}, false, {},
                 left, false, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("U.M."))}, 0, {text(unit)}, 3, {}, {}, false, {}, left,
                 false, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("Giacenza"))}, 0, {figure(onHand)}, 7, {program.PC_QTA},
                 {}, false, {}, right, false, true);
    RPTADDCOLUMN({fixedText(average ? QStringLiteral("Costo Medio") : QStringLiteral("Ult.Costo"))},
                 0, {figure(unitCost)}, 9, {program.PC_COS}, {}, false, {}, right, false, true);
    // The amount is recomputed for each row as stock times unit cost, rounded to cents. For
    // example, 12.5 × 3.333 = 41.6625 prints as 41.66.
    RPTADDCOLUMN({fixedText(QStringLiteral("Importo \u20ac"))}, 0,
                 {figure([onHand, unitCost] { return xbase::round(onHand() * unitCost(), 2); })}, 9,
                 {program.PC_IMP}, {}, true, {}, right, false, true);
    const std::shared_ptr<TXReport> report = RPTEND();
    if (!report->device() || !report->device()->hDC())
        return; // no printer: the printer object has said so

    ReportSource records;
    records.goTop = [area] { area->goTop(); };
    // skip reports how far it moved. It returns 0 when already at the end or when the move ran
    // past the last record, and n otherwise.
    records.skip = [area](int n) {
        if (area->eof())
            return 0;
        area->skip(n);
        return area->eof() ? 0 : n;
    };
    records.eof = [area] { return area->eof(); };
    report->setSource(std::move(records));
    report->CellView();
    report->lPageTotal = false; // the only total is the grand total at the end
    // Articles whose stock, to the cent, is not 0: negative stock is printed too.
    report->Activate([onHand](TReport &) { return xbase::round(onHand(), 2) != 0; });
}

// The dialog: the period with its date and the cost in "Periodo", the articles with the type
// in "Articoli", "&CONFERMA" and "&ESCI".
class InventoryDialog final : public gui::Dialog
{
public:
    // Every control reads and writes the fields of choice through a reference. So choice must
    // outlive the dialog, and it holds the user's settings after exec whichever button closed it.
    InventoryDialog(InventoryChoice &choice, QWidget *parent) : gui::Dialog(parent)
    {
        setWindowTitle(kCaption);
        setAccessibleName(kCaption);
        setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("INV_ICO")));
        m_labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
        m_fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

        // Boxes are stacked from the top down. Each following box, and then the button row, starts
        // at rowBelow of the one above.
        gui::GroupBox *period = group(QStringLiteral("Periodo"), 0.5);
        gui::RadioMenu *periods =
            radioMenu(period, choice.NPER,
                      {QStringLiteral("Giacenze Attuali"), QStringLiteral("Giacenze al")}, 1);
        auto *date = new gui::DatePicker(
            gui::ValueRef{[&choice] { return xbase::Value(choice.ADATA); },
                          [&choice](const xbase::Value &value) { choice.ADATA = value.date(); }});
        date->setFont(m_fieldFont);
        date->setAccessibleName(QStringLiteral("Data"));
        add(date, gui::GET_R(2), 9, 56, 12, period);
        // The cost choice sits in the same box at column 17, beside the period choices, and is
        // bound to NCOS.
        radioMenu(period, choice.NCOS,
                  {QStringLiteral("Ultimo Costo"), QStringLiteral("Costo Medio")}, 17);
        fit(period);

        gui::GroupBox *articles = group(QStringLiteral("Articoli"), rowBelow(period));
        gui::RadioMenu *selections = radioMenu(
            articles, choice.NART, {QStringLiteral("Tutti"), QStringLiteral("Tipologia")}, 1);
        QStringList names;
        for (const ArticleType &type : articleTypes())
            names << QString::fromLatin1(type.name);
        auto *types = new gui::ComboBox(
            names, gui::ValueRef{[&choice] { return xbase::Value(choice.NTIP); },
                                 [&choice](const xbase::Value &value) {
                                     const int position = int(value.number());
                                     // A position outside 1..4 is ignored, so NTIP keeps its
                                     // previous value.
                                     if (position >= 1 && position <= int(articleTypes().size()))
                                         choice.NTIP = position;
                                 }});
        types->setFont(m_fieldFont);
        types->setAccessibleName(QStringLiteral("Tipologia articoli"));
        add(types, gui::GET_R(2), 9, 120, 12, articles);
        // The articles box is widened to at least the period box's width, so the two boxes line
        // up.
        fit(articles, period->width());

        // The date is editable only for "Giacenze al", and the type list only for "Tipologia".
        // Both radio menus re-evaluate these conditions when they change. The first refreshWhens
        // sets the starting state from choice.
        setWhen(date, [&choice] { return choice.NPER == InventoryChoice::AtDate; });
        setWhen(types, [&choice] { return choice.NART == InventoryChoice::OfType; });
        connect(periods, &gui::RadioMenu::changed, this, &gui::Dialog::refreshWhens);
        connect(selections, &gui::RadioMenu::changed, this, &gui::Dialog::refreshWhens);
        refreshWhens();

        const double buttons = rowBelow(articles);
        const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
        QPushButton *confirm = addButton(
            QStringLiteral("&CONFERMA"), buttons, 1, 60, 18,
            [this] {
                // Both buttons close the dialog as accepted. INV_ART tells them apart only through
                // confirmed(), not through exec's result.
                m_confirmed = true;
                closeAccepted();
            },
            true);
        confirm->setFont(buttonFont);
        QPushButton *exit = addButton(
            QStringLiteral("&ESCI"), buttons, 10, 60, 18, [this] { closeAccepted(); }, false, true);
        exit->setFont(buttonFont);
        const gui::DialogUnits dialogUnits = units();
        auto *picture = new gui::Bitmap(QStringLiteral("INV_GET"), dialogUnits.size(28, 28));
        picture->setAccessibleName(kCaption);
        // The picture sits 0.3 row above the buttons at column 30, between the two buttons.
        add(picture, buttons - 0.3, 30, 28, 28);

        const QRect content = childrenRect();
        const int margin = period->geometry().left();
        // The dialog is sized to its content, using the period box's left offset as the margin on
        // the right and at the bottom.
        setFixedSize(content.right() + margin, content.bottom() + margin);
        centreOnScreen();
    }

    bool confirmed() const { return m_confirmed; }

private:
    gui::GroupBox *group(const QString &title, double row)
    {
        auto *box = add(new gui::GroupBox(title), row, 1, 100, 40);
        box->setFont(m_labelFont);
        box->setAccessibleName(title);
        return box;
    }

    // Two choices bound to value, one under the other at column in box.
    gui::RadioMenu *radioMenu(gui::GroupBox *box, int &value, const QStringList &texts,
                              double column)
    {
        auto *menu = new gui::RadioMenu(
            gui::ValueRef{[&value] { return xbase::Value(value); },
                          [&value](const xbase::Value &chosen) { value = int(chosen.number()); }},
            box);
        for (int i = 0; i < texts.size(); ++i) {
            QRadioButton *button = menu->addItem(texts[i], box);
            button->setFont(m_labelFont);
            button->setAccessibleName(texts[i]);
            // Item i goes on SAY row 1 + i, so two texts take rows 1 and 2 of the box.
            add(button, gui::SAY_R(1 + i), column, 72, 10, box);
        }
        return menu;
    }

    // The box holds what was placed in it, with the margin of its first column all round, at
    // least as wide as width.
    static void fit(gui::GroupBox *box, int width = 0)
    {
        const QRect content = box->childrenRect();
        const int margin = content.left();
        // The bottom margin is half the left margin. For example, children reaching x 200 and y 60
        // with a left edge at 8 give a box 208 wide (or width, if larger) and 64 high.
        box->resize(std::max(content.right() + margin, width), content.bottom() + margin / 2);
    }

    double rowBelow(const QWidget *box) const
    {
        // Converts the box's bottom edge from pixels to rows and adds half a row of gap.
        return box->geometry().bottom() / units().rowPixels() + 0.5;
    }

    QFont m_labelFont;
    QFont m_fieldFont;
    bool m_confirmed = false;
};

} // namespace

const std::array<ArticleType, 4> &articleTypes()
{
    // The flags are logical fields of the article table. The last entry has no flag and is matched
    // by typeRule's "none of the others" rule.
    static const std::array<ArticleType, 4> types = {{
        {"C", "MATERIALI", "CONSUMO"},
        {"M", "MANODOPERA", "MANODOP"},
        {"A", "MATERIALI DI CONSUMO", "ATTREZZO"},
        {"Z", "ALTRO", nullptr},
    }};
    return types;
}

QString inventoryTitle(const InventoryChoice &choice, const xbase::Date &date)
{
    // With the type chosen at position 2, the title ends in " - MANODOPERA".
    QString title = QStringLiteral("INVENTARIO MAGAZZINO AL ") + xbase::dtoc(date);
    if (choice.NART == InventoryChoice::OfType)
        title += QStringLiteral(" - ") + QString::fromLatin1(chosenType(choice).name);
    return title;
}

bool INV_ART()
{
    // The dialog starts from the defaults: current stock, last cost, all articles, the first type
    // and today's date.
    InventoryChoice choice;
    InventoryDialog dialog(choice, mainWindow());
    dialog.exec();
    if (dialog.confirmed())
        INV2_ART(choice);
    // Returns true whether the user confirmed or left, and whatever INV2_ART returned.
    return true;
}

bool INV2_ART(const InventoryChoice &choice)
{
    const bool atDate = choice.NPER == InventoryChoice::AtDate;
    // A current-stock inventory is titled with today's date.
    const xbase::Date date = atDate ? choice.ADATA : xbase::Date::today();
    const QString title = inventoryTitle(choice, date);
    if (!atDate) {
        const QString name = QStringLiteral("ARTICOLI");
        // articles keeps the table open for the whole branch, which includes the preview that
        // reads it again.
        const framework::OpenTable articles = framework::APRI_DB(name);
        if (!articles) {
            tellNotPrinted({unavailable(name)});
            return false;
        }
        printInventory(articles.area(), choice, title);
        return true;
    }

    // The copy is held from its making until the preview closes: another workstation's
    // inventory waits for it or is refused, and never replaces it under this one.
    framework::TemporaryCopy copy;
    QStringList notDone;
    {
        // The progress window lives only inside these braces, so it is gone before any message or
        // the preview appears.
        gui::MeterDialog progress(mainWindow(), QString(), 6, 45);
        const auto &makeCopy = framework::temporaryArticleCopy();
        // With no copy maker registered, copy stays empty and is reported as unavailable.
        if (makeCopy)
            copy = makeCopy();
        if (!copy)
            notDone << unavailable(copy.unavailable.isEmpty() ? QStringLiteral("T_ARTICO")
                                                              : copy.unavailable);
        else
            notDone = VER_MAG(*progress.label(), *progress.meter(), date, copy.area.get());
        // The meter is set to full before the window closes, whatever the outcome.
        progress.meter()->set(100);
    }
    if (!notDone.isEmpty()) {
        tellNotPrinted(notDone);
        return false;
    }
    // The report reads the recounted copy, not ARTICOLI. The copy stays held until this function
    // returns.
    printInventory(*copy.area, choice, title);
    return true;
}

} // namespace warehouse
