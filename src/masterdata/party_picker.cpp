/*
 * Shared picker and address-block code for customers and suppliers, driven by the PartyRegister
 * each caller passes. selectParty runs the framework picker with the typed code and refreshes the
 * caller's fields when a record is chosen. buildAddressBlock turns the party's buffers into the
 * five NCL lines, and changeParty chains the picker, a new read of the chosen record from its
 * table and the rebuilt block.
 */
#include "masterdata/party_picker.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/picker.h"
#include "framework/zefofw.h"

namespace masterdata {

namespace {

// The code field's value as search text: a number is written without decimals and 0 becomes empty
// (42.0 gives "42"); text is trimmed.
QString typedText(const gui::EditField &field)
{
    const xbase::Value value = field.value();
    if (value.isNumber())
        return value.number() == 0 ? QString() : QString::number(value.number(), 'f', 0);
    return value.text().trimmed();
}

QString buffered(const framework::EditBuffers &buffers, const QString &name)
{
    return buffers.value(name).text().trimmed();
}

// Picker settings taken from the register: its names, the thirteen picker columns, its size, an
// Arial font of its height and its line style.
framework::PickerSpec pickerSpec(const PartyRegister &reg)
{
    framework::PickerSpec spec;
    spec.names = reg.names;
    spec.columns = pickerColumns(reg);
    spec.prompt = QStringLiteral("Nominativo da ricercare:");
    spec.size = reg.pickerSize;
    spec.font = gui::FontRegistry::font(QStringLiteral("Arial"), reg.pickerFontHeight);
    spec.lineStyle = reg.pickerLineStyle;
    return spec;
}

void refresh(gui::EditField *field)
{
    if (field)
        field->refresh();
}

} // namespace

bool selectParty(const PartyRegister &reg, framework::EditBuffers &buffers, const PartyFields &fields,
                 bool allowEmpty)
{
    const QString codeBuffer = framework::EditBuffers::nameFor(reg.names.codeField);
    // Read before the picker writes the buffers, so the six-digit rewrite below happens only when
    // the code buffer held text beforehand.
    const bool codeWasText = buffers.value(codeBuffer).isText();

    framework::PickerCall call;
    if (fields.code)
        call.typed = typedText(*fields.code);
    // With the down-arrow shortcut an empty code passes only when the code field was left with the
    // down key, and allowEmpty is ignored; otherwise allowEmpty alone decides.
    if (reg.downArrowShortcut)
        call.acceptEmpty = fields.code && fields.code->endKey() == gui::EndKey::Down;
    else
        call.acceptEmpty = allowEmpty;
    call.buffers = &buffers;
    bool chosen = false;
    call.chosen = [&](const table::WorkArea &area) {
        chosen = true;
        // The chosen code is written back into the code buffer as text in the six-digit picture.
        if (reg.codeAsSixCharacters && codeWasText)
            buffers.set(codeBuffer, xbase::Picture(u"999999").format(area.value(reg.names.codeField)));
    };
    // runPicker's result is returned unchanged; chosen decides only whether the fields are
    // refreshed.
    const bool result = framework::runPicker(pickerSpec(reg), call);
    if (chosen) {
        refresh(fields.code);
        refresh(fields.name);
        // The second-name, street and town fields are refreshed only for a register with address
        // fields; null fields are skipped by refresh.
        if (reg.hasAddressFields) {
            refresh(fields.secondName);
            refresh(fields.street);
            refresh(fields.town);
        }
    }
    return result;
}

bool buildAddressBlock(const PartyRegister &reg, framework::EditBuffers &buffers)
{
    const QString name = buffered(buffers, framework::EditBuffers::nameFor(reg.nameField));
    const QString second = buffered(buffers, QStringLiteral("ADESAGG"));
    const QString street = buffered(buffers, QStringLiteral("AVIA"));
    // Postcode, town and province are joined by two blanks each, and the blanks stay even when a
    // part is empty.
    const QString town = buffered(buffers, QStringLiteral("ACAP")) + QStringLiteral("  ") +
                         buffered(buffers, QStringLiteral("ACITTA")) + QStringLiteral("  ") +
                         buffered(buffers, QStringLiteral("APROV"));
    const QString vat = buffered(buffers, QStringLiteral("APIVA"));
    const QString fiscal = buffered(buffers, QStringLiteral("ACODFISC"));
    const QString phone = buffered(buffers, QStringLiteral("ATELEFONO"));
    QString taxLine;
    // The VAT number takes precedence; the fiscal code is shown only when there is no VAT number.
    if (!vat.isEmpty())
        taxLine = QStringLiteral("Partita IVA: ") + vat;
    else if (!fiscal.isEmpty())
        taxLine = QStringLiteral("Codice Fiscale: ") + fiscal;

    QString lines[5];
    lines[0] = name;
    // With a second name the lines are name, second name, street, town and tax line; without one
    // they move up and the fifth line becomes "Tel. " plus the telephone, or stays empty.
    if (!second.isEmpty()) {
        lines[1] = second;
        lines[2] = street;
        lines[3] = town;
        lines[4] = taxLine;
    } else {
        lines[1] = street;
        lines[2] = town;
        lines[3] = taxLine;
        lines[4] = phone.isEmpty() ? QString() : QStringLiteral("Tel. ") + phone;
    }
    // All five NCL buffers are always written, so empty lines overwrite those of a previous party.
    for (int i = 0; i < 5; ++i)
        buffers.set(QStringLiteral("NCL%1").arg(i + 1), xbase::Value(lines[i]));
    return true;
}

bool changeParty(const PartyRegister &reg, framework::EditBuffers &buffers, const AddressFields &lines)
{
    // The picker runs with no fields to refresh and with allowEmpty false.
    if (!selectParty(reg, buffers))
        return false;
    {
        framework::OpenTable opened = framework::APRI_DB(reg.names.table);
        if (opened) {
            table::WorkArea &area = opened.area();
            const double code = buffers.value(framework::EditBuffers::nameFor(reg.names.codeField)).number();
            // Order 1 is searched by code, and the record is copied only when its code equals the
            // buffer's code exactly.
            area.setOrder(1);
            area.seek(xbase::Value(code));
            if (area.found() && !area.eof() && area.value(reg.names.codeField).number() == code) {
                // E-mail, web site and notes stay as the picker set them.
                const QStringList fields = editedFields(reg).mid(0, 12);
                // Only buffers the caller actually has are overwritten.
                for (const QString &field : fields) {
                    const QString name = framework::EditBuffers::nameFor(field);
                    if (buffers.has(name))
                        buffers.set(name, area.value(field));
                }
            }
        }
    }
    // The block is rebuilt only when the first address field is given; then every entry of lines
    // is refreshed, and refresh skips the null ones.
    if (lines[0]) {
        buildAddressBlock(reg, buffers);
        for (gui::EditField *line : lines)
            refresh(line);
    }
    return true;
}

} // namespace masterdata
