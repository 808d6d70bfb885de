/*
 * Builds the article edit dialog on the framework's register dialog: one folder page of article
 * fields and a group box of stock figures. The buffers cover the edited fields plus the stock
 * counters, and the on-hand figures are computed once, at construction, from the current row. A
 * save check keeps description and unit non-empty and, in mode 1, the code valid. editArticle asks
 * the framework whether editing is allowed before showing the dialog.
 */
#include "masterdata/article_dialog.h"

#include "masterdata/article_stock.h"
#include "masterdata/articoli.h"
#include "masterdata/codiva.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/window_record.h"

#include <QLabel>

namespace masterdata {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kMaroon(128, 0, 0);

// Every buffer of the dialog that names a field of ARTICOLI: the edited ones and the counters
// it shows.
QStringList dialogFields()
{
    // The counters are added to the edited fields so that their buffers (AMEDCOS, AINIQT and the
    // rest) exist for the display-only figures.
    QStringList fields = articleEditedFields();
    fields << QStringLiteral("MEDCOS") << QStringLiteral("INIQT") << QStringLiteral("CARQT")
           << QStringLiteral("SCAQT") << QStringLiteral("INICOL") << QStringLiteral("CARCOL")
           << QStringLiteral("SCACOL");
    return fields;
}

// The label standing beside field (its buddy).
QLabel *labelOf(QWidget *page, QWidget *field)
{
    // Searches every QLabel under page and returns the first whose buddy is field; nullptr when
    // none is.
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

bool notEmpty(gui::EditField &field)
{
    // A field holding only blanks counts as empty.
    return !field.value().text().trimmed().isEmpty();
}

} // namespace

ArticleDialog::ArticleDialog(int mode, framework::WindowRecord &record)
    : framework::RegisterDialog(mode, record, dialogFields(),
                            gui::FontRegistry::shared(gui::SharedFont::Say))
{
    setExtent(0, 0, 27.5, 95);
    framework::EditBuffers &values = buffers();
    // The VAT description is shown only; the stock figures come from the counters.
    values.set(QStringLiteral("ADESIVA"), xbase::Value(QString(50, QLatin1Char(' '))));
    const table::WorkArea &area = *record.area();
    // In mode 1, the mode where the code is typed and checked, both on-hand figures start at 0;
    // otherwise they are computed from the area's current row.
    const bool current = mode != 1;
    values.set(QStringLiteral("AESIQT"), xbase::Value(current ? quantityOnHand(area) : 0.0));
    values.set(QStringLiteral("AESICOL"), xbase::Value(current ? packagesOnHand(area) : 0.0));

    auto *folder = new gui::Folder({QStringLiteral(" Anagrafica Articolo ")});
    folder->setFocusPolicy(Qt::NoFocus);
    add(folder, 0.5, 1.5, 370, 175);
    buildPage(folder->page(0));
    // Runs after buildPage, once the page holds all its controls.
    fitFolder(*folder);

    addButtons(10.2, 1.5, 12);
    addPicture(12.9, 42);
    setSaveCheck([this] {
        // Description and unit are never empty, whichever way the button was reached.
        for (const char *buffer : {"ADESART", "AUM"}) {
            gui::EditField *edit = field(QString::fromLatin1(buffer));
            if (edit && !notEmpty(*edit)) {
                edit->setFocus();
                return false;
            }
        }
        // The code is checked only in mode 1; in other modes it is display-only.
        gui::EditField *code = field(QStringLiteral("ACODART"));
        if (this->mode() == 1 && code && !ART_CHK(*code)) {
            code->setFocus();
            return false;
        }
        return true;
    });
}

void ArticleDialog::buildPage(QWidget *page)
{
    gui::FormRows rows(*this, page, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    rows.setLabelColumn({QStringLiteral("UNITA' DI MISURA"), QStringLiteral("QT. x CONFEZIONE"),
                         QStringLiteral("PREZZO VENDITA €"), QStringLiteral("PREZZO COSTO €")},
                        75, 0.5, 10);
    const auto &program = framework::program();

    gui::EditField *code = rows.addRow(0.2, QStringLiteral("CODICE"),
                                       makeField(QStringLiteral("ACODART"), QStringLiteral("@!")),
                                       88);
    // In mode 1 the code is validated by ART_CHK when the field is left; otherwise it cannot be
    // edited here.
    if (mode() == 1)
        code->setValid([](gui::EditField &f) { return ART_CHK(f); });
    else
        code->setDisplayOnly(true);
    // The type flags, in their colours; always clickable.
    const struct
    {
        const char *text;
        const char *buffer;
        double column;
        double pixels;
        QColor colour;
    } flags[] = {{"Manodopera", "AMANODOP", 26, 82, kNavy},
                 {"Materiale", "ACONSUMO", 35.2, 74, kGreen},
                 {"Mat. Consumo", "AATTREZZO", 42.6, 82, kMaroon}};
    for (const auto &flag : flags) {
        auto *box = new gui::CheckBox(QString::fromUtf8(flag.text),
                                      buffers().ref(QString::fromLatin1(flag.buffer)));
        box->setObjectName(QString::fromLatin1(flag.buffer));
        box->setTextColour(flag.colour);
        box->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
        // The flags share the code's row and stand at their own columns, each bound to its own
        // buffer.
        add(box, gui::SAY_R(0.3), flag.column, flag.pixels, gui::SAY_H, page);
    }

    rows.addRow(1.2, QStringLiteral("DESCRIZIONE"),
                makeField(QStringLiteral("ADESART"), QStringLiteral("@K!")), 280)
        ->setValid(notEmpty);
    gui::EditField *vat = rows.addRow(2.2, QStringLiteral("CODICE I.V.A."),
                                      makeField(QStringLiteral("ACODIVA"),
                                                QStringLiteral("@KE 999")),
                                      22);
    gui::EditField *vatName = makeField(QStringLiteral("ADESIVA"), QString());
    vatName->setDisplayOnly(true);
    // It stands on the code's line after the code: not the code's label's.
    vatName->setAccessibleName(QStringLiteral("Descrizione I.V.A."));
    rows.addControl(2.2, 13.8, vatName, 250);
    // IVA_SEL receives the buffers, the code field and the description field, so it can fill the
    // description beside the code.
    vat->setValid([this, vatName](gui::EditField &f) { return IVA_SEL(buffers(), &f, vatName); });
    setRequired(*vat); // leaving it at 0 is refused: so is a save
    rows.addRow(3.2, QStringLiteral("UNITA' DI MISURA"),
                makeField(QStringLiteral("AUM"), QStringLiteral("@K!")), 16)
        ->setValid(notEmpty);
    rows.addRow(4.2, QStringLiteral("QT. x CONFEZIONE"),
                makeField(QStringLiteral("AQTCF"), QStringLiteral("@E 999.999")), 44);
    rows.addRow(5.2, QStringLiteral("PREZZO VENDITA €"), makeField(QStringLiteral("APRVEN"), program.PC_PU),
                60);
    rows.addRow(6.2, QStringLiteral("ULTIMO SCARICO"), makeField(QStringLiteral("AULTSCA"), QString()),
                60);
    // The cost rows in maroon; the average cost is kept by the warehouse, never typed here.
    gui::EditField *cost =
        rows.addRow(7.2, QStringLiteral("PREZZO COSTO €"), makeField(QStringLiteral("APRCOS"), program.PC_COS), 60);
    gui::EditField *lastLoad =
        rows.addRow(8.2, QStringLiteral("ULTIMO CARICO"), makeField(QStringLiteral("AULTCAR"), QString()), 60);
    gui::EditField *average =
        rows.addRow(9.2, QStringLiteral("COSTO MEDIO €"), makeField(QStringLiteral("AMEDCOS"), program.PC_COS), 60);
    average->setDisplayOnly(true);
    // The three cost rows get maroon text, and so do their labels when the label found is a
    // gui::Say.
    for (gui::EditField *edit : {cost, lastLoad, average}) {
        edit->setColours(kMaroon, QColor());
        if (auto *label = qobject_cast<gui::Say *>(labelOf(page, edit)))
            label->setColours(kMaroon);
    }
    buildStockBox(page);
}

void ArticleDialog::buildStockBox(QWidget *page)
{
    const QFont sayFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    auto *box = new gui::GroupBox();
    box->setObjectName(QStringLiteral("stock"));
    const gui::DialogUnits pageUnits = units(page);
    // From the headings down to just below the stock line.
    const double top = gui::SAY_R(5.2);
    const double bottom = gui::GET_R(9.7) + 1.3;
    // The width spans columns 26.9 to 51.4, converted to pixels with the page's column size and
    // divided by its size scale; the height is converted the same way from rows.
    add(box, top, 26.9, (51.4 - 26.9) * pageUnits.columnPixels() / pageUnits.sizeScale(),
        (bottom - top) * pageUnits.rowPixels() / pageUnits.sizeScale(), page);

    auto say = [&](const QString &text, double row, double column, double pixels,
                   const QColor &colour, Qt::Alignment alignment) {
        auto *label = new gui::Say(text);
        label->setFont(sayFont);
        label->setColours(colour);
        label->setAlignment(alignment | Qt::AlignVCenter);
        add(label, gui::SAY_R(row), column, pixels, gui::SAY_H, page);
        return label;
    };
    auto figure = [&](const QString &buffer, double row, double column, double pixels,
                      const QString &picture, const QColor &colour, QLabel *label) {
        gui::EditField *edit = makeField(buffer, picture);
        edit->setFont(getFont);
        edit->setDisplayOnly(true);
        edit->setColours(colour, QColor());
        // The accessible name joins the line's label with COLLI when the picture is the packages
        // picture, otherwise with QUANTITA'.
        edit->setAccessibleName(label->text() + QLatin1Char(' ') +
                                (picture == framework::program().PC_COL ? QStringLiteral("COLLI")
                                                                    : QStringLiteral("QUANTITA'")));
        add(edit, gui::GET_R(row), column, pixels, gui::GET_H, page);
    };
    say(QStringLiteral("QUANTITA'"), 5.4, 36, 60, kNavy, Qt::AlignRight);
    say(QStringLiteral("COLLI"), 5.4, 45, 44, kNavy, Qt::AlignRight);
    const struct
    {
        const char *label;
        const char *quantity;
        const char *packages;
        QColor colour;
    } lines[] = {{"Rimanenze", "AINIQT", "AINICOL", kNavy},
                 {"Carico", "ACARQT", "ACARCOL", kNavy},
                 {"Scarico", "ASCAQT", "ASCACOL", kNavy},
                 {"GIACENZA", "AESIQT", "AESICOL", kGreen}};
    // Each line stands 1.1 rows below the previous one.
    double row = 6.4;
    for (const auto &line : lines) {
        QLabel *label = say(QString::fromLatin1(line.label), row, 27.5, 58, line.colour, Qt::AlignLeft);
        figure(QString::fromLatin1(line.quantity), row, 36, 60, framework::program().PC_QTA,
               line.colour, label);
        figure(QString::fromLatin1(line.packages), row, 45, 44, framework::program().PC_COL,
               line.colour, label);
        row += 1.1;
    }
}

bool editArticle(int mode, framework::WindowRecord &record)
{
    if (!framework::canEdit(mode, record))
        return false;
    ArticleDialog dialog(mode, record);
    // The dialog's result is not used: true means it was shown, and false comes only when canEdit
    // refuses.
    dialog.exec();
    return true;
}

} // namespace masterdata
