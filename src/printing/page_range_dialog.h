#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;

namespace printing {

// What the "Stampa" / "Invia E-mail" dialog gives: 1 all pages, 2 the current page, 3 from-to.
struct PageRange
{
    int choice = 1;
    int from = 1;
    int to = 1;
};

// Whether a typed value is accepted: "da" from 1 to the "a" value, "a" from the "da" value to
// the number of pages. Needs no widgets.
bool pageFieldAccepts(bool isFrom, int value, int from, int to, int pages);

// The page-range dialog of the preview.
class PageRangeDialog final : public QDialog
{
    Q_OBJECT
public:
    // email: "Invia E-mail", "Pagine da inviare", "E-MAIL"; else "Stampa", "Pagine da stampare",
    // "STAMPA". Empty when cancelled.
    static std::optional<PageRange> ask(QWidget *parent, bool email, int pages);

    PageRangeDialog(QWidget *parent, bool email, int pages);
    QRadioButton *allButton() const { return m_all; }
    QRadioButton *currentButton() const { return m_current; }
    QRadioButton *rangeButton() const { return m_range; }
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    PageRange result() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fieldValid(QLineEdit *field) const;
    void confirm();

    int m_pages;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_current = nullptr;
    QRadioButton *m_range = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
};

} // namespace printing
