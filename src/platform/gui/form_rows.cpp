/*
 * Places labelled fields on a dialog page in rows, through Dialog::add and the dialog's units for
 * that page, keeping the last row used and the column just right of the last control.
 * setLabelColumn fixes the label column's width and the field column before rows are added; addRow
 * starts a row, while addBeside and addControl go on along it. Each label is lined up with its
 * field's geometry after placement and takes the field as buddy; nameFieldsByLabels does the same
 * later for fields found by position.
 */
#include "platform/gui/form_rows.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/layout.h"
#include "platform/gui/say.h"

#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>
#include <limits>

namespace gui {

namespace {

constexpr double kGapPixels = 4; // library pixels between a label and its field

QString spokenText(const QLabel *label)
{
    // The text a screen reader hears: mnemonic ampersands removed and outer blanks trimmed, so
    // "&Name: " becomes "Name:".
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

bool isField(const QWidget *widget)
{
    return qobject_cast<const EditField *>(widget) || qobject_cast<const QComboBox *>(widget);
}

} // namespace

FormRows::FormRows(Dialog &dialog, QWidget *page, const QFont &labelFont, const QFont &fieldFont)
    : m_dialog(dialog), m_page(page), m_labelFont(labelFont), m_fieldFont(fieldFont)
{
    if (m_page)
        m_page->setFont(labelFont);
}

double FormRows::columnAfter(double column, double libraryPixels) const
{
    const DialogUnits units = m_dialog.units(m_page);
    // The page's units turn libraryPixels into a size and divide it by one column's width, giving
    // how many columns to add to column.
    return column + units.size(libraryPixels) / units.columnPixels();
}

double FormRows::labelWidth(const QString &text, double layoutWidth) const
{
    const DialogUnits units = m_dialog.units(m_page);
    // The text's advance in the label font plus 4 pixels, turned back into library pixels by the
    // page's size scale; layoutWidth is kept unless this is larger.
    const double needed = (QFontMetrics(m_labelFont).horizontalAdvance(text) + 4) / units.sizeScale();
    return std::max(layoutWidth, needed);
}

void FormRows::setLabelColumn(const QStringList &labels, double layoutWidth, double column,
                              double minFieldColumn)
{
    m_labelColumn = column;
    m_labelWidth = layoutWidth;
    // Each label can only widen the column, so it ends as wide as layoutWidth or the widest label
    // needs.
    for (const QString &text : labels)
        m_labelWidth = labelWidth(text, m_labelWidth);
    m_fieldColumn = std::max(minFieldColumn, columnAfter(column, m_labelWidth + kGapPixels));
}

QLabel *FormRows::addLabel(const QString &text, double column, double width,
                           Qt::Alignment alignment)
{
    auto *say = new Say(text);
    say->setFont(m_labelFont);
    // Centred vertically, because levelLabel then gives the label the field's full height.
    say->setAlignment(alignment | Qt::AlignVCenter);
    m_dialog.add(say, SAY_R(m_row), column, width, SAY_H, m_page);
    return say;
}

void FormRows::levelLabel(QLabel *label, QWidget *field)
{
    const QRect fieldArea = field->geometry();
    // Only the top and height change: the label keeps its column and width but shares the field's
    // line.
    QRect area = label->geometry();
    area.setTop(fieldArea.top());
    area.setHeight(fieldArea.height());
    label->setGeometry(area);
    label->setBuddy(field);
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(spokenText(label));
}

EditField *FormRows::addRow(double row, const QString &label, EditField *field, double pixels)
{
    // The cast picks the QWidget overload; this one only gives back the pointer typed as an
    // EditField.
    addRow(row, label, static_cast<QWidget *>(field), pixels);
    return field;
}

QWidget *FormRows::addRow(double row, const QString &label, QWidget *field, double pixels)
{
    // Recorded first, so addBeside and the next rows know which row the last control took.
    m_row = row;
    field->setFont(m_fieldFont);
    m_dialog.add(field, GET_R(row), m_fieldColumn, pixels, GET_H, m_page);
    if (!label.isEmpty()) {
        QLabel *say = addLabel(label, m_labelColumn, m_labelWidth, Qt::AlignRight);
        levelLabel(say, field);
        m_rowLabel = spokenText(say);
        // A labelled row restarts the count; each bare edit field after it gets the next number,
        // so "Address" followed by two bare fields names them "Address riga 2" and "Address riga
        // 3".
        m_rowLines = 1;
    } else if (qobject_cast<EditField *>(field) && !m_rowLabel.isEmpty() &&
               field->accessibleName().isEmpty()) {
        // A field without a label goes on the one above (a name's second line): a screen
        // reader says so.
        field->setAccessibleName(
            QStringLiteral("%1 riga %2").arg(m_rowLabel).arg(++m_rowLines));
    }
    m_nextColumn = columnAfter(m_fieldColumn, pixels + kGapPixels);
    return field;
}

EditField *FormRows::addBeside(const QString &label, double layoutWidth, EditField *field,
                               double pixels, Qt::Alignment alignment)
{
    const double width = labelWidth(label, layoutWidth);
    QLabel *say = addLabel(label, m_nextColumn, width, alignment);
    // Half the usual gap separates this label from its field; the full gap follows the field.
    const double column = columnAfter(m_nextColumn, width + kGapPixels / 2);
    field->setFont(m_fieldFont);
    m_dialog.add(field, GET_R(m_row), column, pixels, GET_H, m_page);
    levelLabel(say, field);
    m_nextColumn = columnAfter(column, pixels + kGapPixels);
    return field;
}

QWidget *FormRows::addControl(double row, double column, QWidget *control, double pixels)
{
    m_row = row;
    m_dialog.add(control, GET_R(row), column, pixels, GET_H, m_page);
    // A control placed like a field stands on the field's line, as its label would.
    const DialogUnits units = m_dialog.units(m_page);
    QRect area = control->geometry();
    // The control is placed as a field, then moved so its top is the field line's y, keeping its
    // own height.
    area.moveTop(units.fieldY(GET_R(row)));
    control->setGeometry(area);
    m_nextColumn = columnAfter(column, pixels + kGapPixels);
    return control;
}

void nameFieldsByLabels(QWidget *container)
{
    const auto labels = container->findChildren<QLabel *>();
    // Every descendant is checked, not only direct children; a field that already has a name is
    // left alone.
    for (QWidget *field : container->findChildren<QWidget *>()) {
        if (!isField(field) || !field->accessibleName().isEmpty())
            continue;
        const QRect fieldArea(field->mapTo(container, QPoint(0, 0)), field->size());
        QLabel *nearest = nullptr;
        int nearestGap = std::numeric_limits<int>::max();
        for (QLabel *label : labels) {
            // Bitmaps, labels under another parent and labels with no spoken text are never
            // chosen.
            if (qobject_cast<Bitmap *>(label) || label->parentWidget() != field->parentWidget() ||
                spokenText(label).isEmpty())
                continue;
            const QRect area(label->mapTo(container, QPoint(0, 0)), label->size());
            const int centre = area.center().y();
            // gap is how far the field's left edge lies right of the label's right edge, with up
            // to 2 pixels of overlap allowed; a label counts only when its vertical centre falls
            // within the field's height, and the smallest gap wins. For labels ending at x 90 and
            // 40 before a field at 100, the gaps are 10 and 60, so the first is taken.
            const int gap = fieldArea.left() - area.right();
            if (centre < fieldArea.top() || centre > fieldArea.bottom() || gap < -2 ||
                gap >= nearestGap)
                continue;
            nearest = label;
            nearestGap = gap;
        }
        if (!nearest)
            continue;
        field->setAccessibleName(spokenText(nearest));
        // A label that already has a buddy keeps it, though its text still names this field.
        if (!nearest->buddy())
            nearest->setBuddy(field);
    }
}

} // namespace gui
