#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace gui {

class Dialog;
class EditField;

// The rows of a form on a dialog or folder page: each row's label stands on its field's line
// whatever the fonts (the field at GET_R of the row, the label given the field's top and
// height with its text centred), so labels never drift from their fields down a long form.
// The first labels are right-aligned in a column as wide as the layout asks, or wider where a
// text would be cut; the fields start just after it. Further labels and fields of a row follow
// its last control. Every field takes its label's text as accessible name and the label takes
// the field as buddy.
class FormRows final
{
public:
    FormRows(Dialog &dialog, QWidget *page, const QFont &labelFont, const QFont &fieldFont);

    // The label column: from column, layoutWidth library pixels wide or as wide as the widest
    // of labels needs; the fields start just after it, at least at minFieldColumn.
    void setLabelColumn(const QStringList &labels, double layoutWidth = 75, double column = 0.5,
                        double minFieldColumn = 0);
    double fieldColumn() const { return m_fieldColumn; }

    // A row: its label in the label column (none when empty) and the field, pixels wide, after
    // it. The field takes the field font. Returns the field.
    EditField *addRow(double row, const QString &label, EditField *field, double pixels);
    // The same for a drop-down list or date picker: labelled and placed like a field.
    QWidget *addRow(double row, const QString &label, QWidget *control, double pixels);
    // On the row of the last control added: a label at least layoutWidth pixels wide (more when
    // its text would be cut), aligned as asked, then the field after it.
    EditField *addBeside(const QString &label, double layoutWidth, EditField *field, double pixels,
                         Qt::Alignment alignment = Qt::AlignRight);
    // Any control placed like a field (a check box) on row at column, pixels wide.
    QWidget *addControl(double row, double column, QWidget *control, double pixels);
    // The width in library pixels a label needs: layoutWidth, or more when text would be cut.
    double labelWidth(const QString &text, double layoutWidth) const;

private:
    QLabel *addLabel(const QString &text, double column, double width, Qt::Alignment alignment);
    void levelLabel(QLabel *label, QWidget *field);
    double columnAfter(double column, double libraryPixels) const;

    Dialog &m_dialog;
    QWidget *m_page;
    QFont m_labelFont;
    QFont m_fieldFont;
    double m_labelColumn = 0.5;
    double m_labelWidth = 75;
    double m_fieldColumn = 10;
    double m_row = 0;          // of the last control added
    QString m_rowLabel;        // of the last labelled row
    int m_rowLines = 1;        // rows under that label so far
    double m_nextColumn = 0;   // just right of it
};

// Gives every field of container (edit fields, drop-down lists, date pickers) that has no
// accessible name the text of the label standing on its line just left of it, and makes the
// label its buddy. Dialogs run it when shown, so every form is read out by its labels.
void nameFieldsByLabels(QWidget *container);

} // namespace gui
