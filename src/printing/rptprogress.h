#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace printing {

// The report's progress dialog: "Stampa pagina" or "Anteprima pagina" with the page number, and
// "ANNULLA" or "ANTEPRIMA", which stops the run. No close box.
class TRptProgress final : public QDialog
{
    Q_OBJECT
public:
    TRptProgress(const QString &caption, bool preview, bool noCancel, bool *stop);
    void setPage(int page);
    QPushButton *stopButton() const { return m_button; }

private:
    QLabel *m_page = nullptr;
    QPushButton *m_button = nullptr;
    bool *m_stop; // the report's lBreak; the report outlives the dialog
};

} // namespace printing
