#include "masterdata/party_edit_dialog.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/memo_edit.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "shell/list_framework.h"
#include "shell/program.h"
#include "shell/window_record.h"
#include "shell/zefofw.h"

#include <QFontMetrics>
#include <QPushButton>

#include <algorithm>

namespace masterdata {

namespace {

constexpr double kLabelColumn = 0.5;
constexpr double kLabelWidth = 75;
constexpr double kFieldColumn = 10;

// The column just right of a control that starts at column and is libraryPixels wide.
double columnAfter(const gui::DialogUnits &units, double column, double libraryPixels)
{
    return column + units.size(libraryPixels) / units.columnPixels();
}

// The width in library pixels a label needs: at least the layout's, more when the text in the
// label font would be cut.
double labelWidth(const gui::DialogUnits &units, const QFont &font, const QString &text,
                  double layoutWidth)
{
    const double needed = (QFontMetrics(font).horizontalAdvance(text) + 4) / units.sizeScale();
    return std::max(layoutWidth, needed);
}

} // namespace

PartyEditDialog::PartyEditDialog(const PartyRegister &reg, int mode, shell::WindowRecord &record)
    : gui::Dialog(record.window, gui::FontRegistry::shared(gui::SharedFont::Say)), m_reg(reg),
      m_mode(mode), m_record(record)
{
    setWindowTitle(shell::GET_DES(mode) + QLatin1Char(' ') + reg.singular);
    setWindowIcon(gui::ResourceRegistry::icon(record.icon));
    setExtent(0, 0, 30, 95);

    // The buffers: a new record's values, then (modes 2 to 4) the current record's.
    table::WorkArea &area = *record.area();
    m_buffers.addBlank(area, editedFields(reg));
    const QString codeBuffer = shell::EditBuffers::nameFor(reg.codeField);
    if (mode == 1)
        m_buffers.set(codeBuffer, xbase::Value(nextCode(reg, area)));
    else
        m_buffers.loadFrom(area);

    auto *folder = new gui::Folder({reg.firstPage, QStringLiteral(" Annotazioni ")});
    folder->setFocusPolicy(Qt::NoFocus);
    add(folder, 0.5, 1.5, 370, 192);
    buildRegistryPage(folder->page(0));
    buildNotesPage(folder->page(1));
    // The pages' fields keep their widths in this system's fonts: the folder (and the dialog)
    // widen when the first page's longest rows would be cut.
    const int content =
        std::max(folder->page(0)->childrenRect().right(), folder->page(1)->childrenRect().right());
    const int needed = content + 12 + units().x(0.5); // the page's frame and a margin
    if (needed > folder->width()) {
        folder->resize(needed, folder->height());
        const int right = folder->geometry().right() + folder->x();
        if (right > width())
            setFixedWidth(right);
        centreOnScreen();
    }

    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    const double buttonRow = 11.2;
    double exitColumn = 12;
    if (mode >= 1 && mode <= 3) {
        static const char *const captions[] = {"&SALVA", "&AGGIORNA", "&CANCELLA"};
        m_action = addButton(
            QString::fromLatin1(captions[mode - 1]), buttonRow, 1.5, 52, 18, [this] { save(); },
            true);
        m_action->setFont(buttonFont);
    } else {
        exitColumn = 1.5;
    }
    QPushButton *exit = addButton(
        QStringLiteral("&ESCI"), buttonRow, exitColumn, 52, 18, [this] { closeAccepted(); },
        mode == 4, true);
    exit->setFont(buttonFont);
    add(new gui::Bitmap(reg.prefix + QStringLiteral("GET"), units().size(28, 28)), 14.2, 41.5, 28,
        28);
    // Leaving by Esc or the close box changes nothing: there is nothing to confirm.
    setCloseCheck([] { return true; });
}

gui::EditField *PartyEditDialog::field(const QString &buffer) const
{
    const auto found = m_fields.find(buffer);
    return found == m_fields.end() ? nullptr : found->second;
}

void PartyEditDialog::buildRegistryPage(QWidget *page)
{
    const QFont sayFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    page->setFont(sayFont);
    const gui::DialogUnits pageUnits = units(page);
    const QString codeBuffer = shell::EditBuffers::nameFor(m_reg.codeField);
    // Fields start at column 10, further right only where a label would be cut.
    double labelColumnWidth = kLabelWidth;
    for (const char *text : {"RAGIONE SOCIALE", "INDIRIZZO", "COMUNE", "PARTITA IVA", "TELEFONO",
                             "CELLULARE", "E-MAIL", "SITO WEB", "CODICE"})
        labelColumnWidth =
            labelWidth(pageUnits, sayFont, QString::fromLatin1(text), labelColumnWidth);
    const double fieldColumn =
        std::max(kFieldColumn, columnAfter(pageUnits, kLabelColumn, labelColumnWidth + 4));

    auto label = [&](const QString &text, double row, double column, double width,
                     Qt::Alignment alignment = Qt::AlignRight) {
        auto *say = add(new gui::Say(text), gui::SAY_R(row), column, width, gui::SAY_H, page);
        say->setAlignment(alignment | Qt::AlignVCenter);
        return say;
    };
    auto field = [&](const QString &buffer, double row, double column, double pixels,
                     const QString &picture) {
        auto *edit = new gui::EditField(m_buffers.ref(buffer), picture);
        edit->setObjectName(buffer);
        edit->setFont(getFont);
        if (!editable() || buffer == codeBuffer)
            edit->setDisplayOnly(true);
        add(edit, gui::GET_R(row + 0.1), column, pixels, gui::GET_H, page);
        m_fields[buffer] = edit;
        return edit;
    };

    const struct
    {
        double row;
        const char *label;
        QString buffer;
        double pixels;
        const char *picture;
    } lines[] = {
        {0.2, "RAGIONE SOCIALE", shell::EditBuffers::nameFor(m_reg.nameField), 280, "@!"},
        {1.2, "", QStringLiteral("ADESAGG"), 280, ""},
        {2.2, "INDIRIZZO", QStringLiteral("AVIA"), 280, ""},
        {3.2, "COMUNE", QStringLiteral("ACITTA"), 170, "@K!"},
        {4.2, "PARTITA IVA", QStringLiteral("APIVA"), 65, "@!"},
        {5.2, "TELEFONO", QStringLiteral("ATELEFONO"), 280, ""},
        {6.2, "FAX", QStringLiteral("AFAX"), 280, ""},
        {7.2, "CELLULARE", QStringLiteral("ACELL"), 280, ""},
        {8.2, "E-MAIL", QStringLiteral("AEMAIL"), 280, ""},
        {9.2, "SITO WEB", QStringLiteral("AWEB"), 280, ""},
        {10.2, "CODICE", codeBuffer, 44, nullptr},
    };
    for (const auto &line : lines) {
        if (*line.label)
            label(QString::fromLatin1(line.label), line.row, kLabelColumn, labelColumnWidth);
        const QString picture =
            line.picture ? QString::fromLatin1(line.picture) : shell::program().PC_COD;
        gui::EditField *edit = field(line.buffer, line.row, fieldColumn, line.pixels, picture);
        if (line.buffer == QStringLiteral("ACITTA")) {
            // Province and postcode on the town's line. The town lookup is wired when the
            // municipalities register exists.
            const QString prov = QStringLiteral("PROV.");
            const QString cap = QStringLiteral("C.A.P.");
            const double provWidth = labelWidth(pageUnits, sayFont, prov, 28);
            const double capWidth = labelWidth(pageUnits, sayFont, cap, 32);
            double column = columnAfter(pageUnits, fieldColumn, line.pixels + 4);
            label(prov, line.row, column, provWidth, Qt::AlignLeft);
            column = columnAfter(pageUnits, column, provWidth + 2);
            field(QStringLiteral("APROV"), line.row, column, 16, QStringLiteral("@K!"));
            column = columnAfter(pageUnits, column, 20);
            label(cap, line.row, column, capWidth);
            column = columnAfter(pageUnits, column, capWidth + 2);
            field(QStringLiteral("ACAP"), line.row, column, 32, QStringLiteral("@K!"));
        } else if (line.buffer == QStringLiteral("APIVA")) {
            edit->setValid([this, codeBuffer](gui::EditField &f) {
                return checkVatNumber(m_reg, f, m_buffers.value(codeBuffer).number());
            });
            const QString cf = QStringLiteral("CODICE FISCALE");
            const double cfWidth = labelWidth(pageUnits, sayFont, cf, 75);
            double column = columnAfter(pageUnits, fieldColumn, line.pixels + 4);
            label(cf, line.row, column, cfWidth);
            column = columnAfter(pageUnits, column, cfWidth + 2);
            gui::EditField *fiscal =
                field(QStringLiteral("ACODFISC"), line.row, column, 93, QStringLiteral("@!"));
            fiscal->setValid([this, codeBuffer](gui::EditField &f) {
                return checkFiscalCode(m_reg, f, m_buffers.value(codeBuffer).number());
            });
        } else if (line.row == 0.2) {
            edit->setValid([](gui::EditField &f) { return !f.value().text().trimmed().isEmpty(); });
        }
    }
}

void PartyEditDialog::buildNotesPage(QWidget *page)
{
    page->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    auto *box = new gui::GroupBox(QStringLiteral("ANNOTAZIONI"));
    box->setTitleColours(QColor(0, 0, 128), Qt::white);
    add(box, 0.4, 1, 350, 168, page);
    auto *notes = new gui::MemoEdit(m_buffers.ref(shell::EditBuffers::nameFor(m_reg.notesField)));
    notes->setObjectName(shell::EditBuffers::nameFor(m_reg.notesField));
    notes->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    notes->setReadOnly(!editable());
    add(notes, 1.6, 1, 342, 149, box);
}

void PartyEditDialog::save()
{
    if (editable()) {
        // The name is never empty, whichever way the button was reached.
        gui::EditField *name = field(shell::EditBuffers::nameFor(m_reg.nameField));
        if (name && name->value().text().trimmed().isEmpty()) {
            name->setFocus();
            return;
        }
    }
    {
        shell::BuffersInUse inUse(m_record, m_buffers);
        shell::BRW_REG(m_mode, m_record);
    }
    closeAccepted();
    setCountCaption(m_reg, m_record);
}

bool editParty(const PartyRegister &reg, int mode, shell::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || mode < 1 || mode > 4)
        return false;
    if (mode >= 2 && area->eof())
        return false;
    PartyEditDialog dialog(reg, mode, record);
    dialog.exec();
    return true;
}

} // namespace masterdata
