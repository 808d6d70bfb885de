#pragma once

#include <QDialog>

namespace gui {

class Meter;
class MeterLabel;

// The non-modal progress dialog of long operations ("Verifica Archivi", inventory, journal,
// summaries, balance): a label and a meter, in Arial 20, centred, without close box. Its label
// and meter are handed to the routines that do the work.
class MeterDialog final : public QDialog
{
    Q_OBJECT
public:
    // rows x columns in text units (8 x 55 for "Verifica Archivi"); the caption may be empty.
    MeterDialog(QWidget *parent, const QString &caption, double rows = 8, double columns = 55);

    MeterLabel *label() const { return m_label; } // children of the dialog
    Meter *meter() const { return m_meter; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MeterLabel *m_label = nullptr;
    Meter *m_meter = nullptr;
};

} // namespace gui
