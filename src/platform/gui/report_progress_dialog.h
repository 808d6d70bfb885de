#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace gui {

// The modal progress dialog of a report run: captioned with the report name, without close
// box, centred; a picture, "Stampa pagina" or "Anteprima pagina" with the page number, and a
// button "ANNULLA" or "ANTEPRIMA" that stops the run. The work runs inside it as soon as it is
// shown; the dialog closes when the work returns.
class ReportProgressDialog final : public QDialog
{
    Q_OBJECT
public:
    enum class Target { Printer, Preview };

    // Runs work inside the shown dialog; returns false when the user pressed the button.
    // The button is disabled when cancellable is false.
    static bool run(QWidget *parent, const QString &reportName, Target target,
                    const std::function<void(ReportProgressDialog &)> &work,
                    bool cancellable = true);

    // Shows the page number (from page 1 on) and processes pending events.
    void setPage(int page);
    // Processes pending events, user input included, so the button works. Called once per
    // record by the report.
    void pump();
    bool isCancelled() const { return m_cancelled; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReportProgressDialog(QWidget *parent, const QString &reportName, Target target,
                         bool cancellable);

    QLabel *m_page = nullptr;
    QPushButton *m_button = nullptr;
    bool m_cancelled = false;
    bool m_finished = false;
};

} // namespace gui
