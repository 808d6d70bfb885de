/*
 * Builds the modal page-range dialog of the preview and validates its two page fields. ask runs
 * the dialog and returns result() only when it is accepted. The checked radio button decides the
 * choice, and both fields are read whatever that choice is. Validation goes through
 * pageFieldAccepts in two places, only while the range button is checked: on leaving a field,
 * where eventFilter beeps and pulls the focus back, and on pressing the confirm button, where
 * confirm does the same.
 */
#include "printing/page_range_dialog.h"

#include "platform/gui/keyboard_return.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace printing {

bool pageFieldAccepts(bool isFrom, int value, int from, int to, int pages)
{
    // With 10 pages and "a" at 8, "da" accepts 1 to 8 and "a" accepts the "da" value up to 10. A
    // 0, which the validator lets through, is refused here.
    return isFrom ? value >= 1 && value <= to : value >= from && value <= pages;
}

std::optional<PageRange> PageRangeDialog::ask(QWidget *parent, bool email, int pages)
{
    PageRangeDialog dialog(parent, email, pages);
    // Cancel, Escape or closing the window all give an empty result.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

PageRangeDialog::PageRangeDialog(QWidget *parent, bool email, int pages)
    : QDialog(parent), m_pages(pages)
{
    gui::returnKeyboardOnClose(*this);
    setWindowTitle(email ? QStringLiteral("Invia E-mail") : QStringLiteral("Stampa"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    setFont(arial);

    auto *group = new QGroupBox(
        email ? QStringLiteral("Pagine da inviare") : QStringLiteral("Pagine da stampare"), this);
    m_all = new QRadioButton(QStringLiteral("Tutte"), group);
    m_current = new QRadioButton(QStringLiteral("Pagina corrente"), group);
    m_range = new QRadioButton(QStringLiteral("Pagine:"), group);
    m_all->setChecked(true);
    m_from = new QLineEdit(QString::number(1), group);
    // The "a" field starts at the page count, so the range covers every page until it is edited.
    m_to = new QLineEdit(QString::number(pages), group);
    for (QLineEdit *field : {m_from, m_to}) {
        // The validator only bounds the digits; whether a value fits the page count is decided by
        // pageFieldAccepts.
        field->setValidator(new QIntValidator(0, 99999, field));
        field->setMaxLength(5);
        // Both fields stay disabled until the range button is checked; the toggled handler below
        // enables them.
        field->setEnabled(false);
        // Routes the fields' focus events through eventFilter.
        field->installEventFilter(this);
    }
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_all, 0, 0, 1, 4);
    grid->addWidget(m_current, 1, 0, 1, 4);
    grid->addWidget(m_range, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("da"), group), 2, 1);
    grid->addWidget(m_from, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("a"), group), 2, 3);
    grid->addWidget(m_to, 2, 4);
    connect(m_range, &QRadioButton::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
    });

    auto *go = new QPushButton(email ? QStringLiteral("E-MAIL") : QStringLiteral("STAMPA"), this);
    go->setObjectName(QStringLiteral("go"));
    // As the default button, it takes the Return key, so Return runs confirm and its checks.
    go->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(go, &QPushButton::clicked, this, &PageRangeDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picture"));
    icon->setPixmap(gui::ResourceRegistry::pixmap(
        email ? QStringLiteral("FW_EMAIL") : QStringLiteral("FW_REPORT"), QSize(32, 32)));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    buttons->addWidget(icon, 0, Qt::AlignCenter);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

PageRange PageRangeDialog::result() const
{
    PageRange r;
    // 1 = all, 2 = current page, 3 = range, as PageRange defines them.
    r.choice = m_all->isChecked() ? 1 : m_current->isChecked() ? 2 : 3;
    // An empty field reads as 0, which the "da" check refuses.
    r.from = m_from->text().toInt();
    r.to = m_to->text().toInt();
    return r;
}

bool PageRangeDialog::fieldValid(QLineEdit *field) const
{
    // Each check uses the current text of both fields, so editing one field can make the other
    // invalid.
    return pageFieldAccepts(field == m_from, field->text().toInt(), m_from->text().toInt(),
                            m_to->text().toInt(), m_pages);
}

bool PageRangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && event->type() == QEvent::FocusIn) {
        // Typing replaces the content.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    } else if (field && event->type() == QEvent::FocusOut && m_range->isChecked() && isVisible() &&
               !fieldValid(field)) {
        gui::beep();
        // The focus is taken back after the focus change under way has finished; the event itself
        // still passes on unchanged.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

void PageRangeDialog::confirm()
{
    if (m_range->isChecked()) {
        // The field typed last is checked first, as it is the one being left.
        QLineEdit *first = focusWidget() == m_to ? m_to : m_from;
        QLineEdit *second = first == m_to ? m_from : m_to;
        for (QLineEdit *field : {first, second})
            if (!fieldValid(field)) {
                gui::beep();
                field->setFocus();
                return;
            }
    }
    // When the range button is not checked, the field contents are not checked at all.
    accept();
}

} // namespace printing
