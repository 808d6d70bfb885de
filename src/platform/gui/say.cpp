#include "platform/gui/say.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextDocumentFragment>

namespace gui {

namespace {

class SayAccessible final : public QAccessibleWidget
{
public:
    explicit SayAccessible(Say *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const Say *>(widget());
        const QString shown = label->shownText();
        const QString about = label->accessibleName();
        if (kind == QAccessible::Name)
            return shown.isEmpty() ? about : shown;
        // The name is said after the text, unless the text says it already ("Saldo €  ...").
        if (kind == QAccessible::Description && !shown.isEmpty() && !about.isEmpty() &&
            !shown.startsWith(about)) {
            const QString more = label->accessibleDescription();
            return more.isEmpty() ? about : about + QStringLiteral(", ") + more;
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *sayInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(Say::staticMetaObject.className()))
        return nullptr;
    auto *label = qobject_cast<Say *>(object);
    return label ? new SayAccessible(label) : nullptr;
}

} // namespace

Say::Say(const QString &text, QWidget *parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&sayInterface);
        return true;
    }();
    (void)installed;
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Set here, not by QLabel's constructor: a screen reader asking about the label while it
    // is built would be answered as a plain label's.
    setText(text);
}

void Say::setColours(const QColor &text, const QColor &background)
{
    QPalette colours = palette();
    if (text.isValid())
        colours.setColor(QPalette::WindowText, text);
    if (background.isValid())
        colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(background.isValid());
}

QString Say::shownText() const
{
    QString shown = text();
    if (textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)))
        shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
    if (buddy()) { // "&Codice" shows "Codice"; "&&" shows "&"
        QString plain;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
                ++i;
            plain += shown[i];
        }
        shown = plain;
    }
    return shown;
}

void Say::paintEvent(QPaintEvent *event)
{
    // QLabel tells a screen reader of a new text only for a label without a name of its own.
    if (text() != m_toldText) {
        m_toldText = text();
        if (QAccessible::isActive() && !accessibleName().isEmpty()) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    QLabel::paintEvent(event);
}

} // namespace gui
