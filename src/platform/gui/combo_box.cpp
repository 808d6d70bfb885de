#include "platform/gui/combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace gui {

namespace {

// Qt names a drop-down list on Linux by the item it shows ("DICEMBRE"), leaving what the list
// is for to a label relation that few lists have: a screen reader hears the list by its label
// (its accessible name, or the label it is the buddy of) and the item as its value.
class ComboBoxAccessible final : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(ComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        if (kind == QAccessible::Name) {
            const QString label = QAccessibleWidget::text(kind);
            return label.isEmpty() ? list()->currentText() : label;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    // The items: the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    ComboBox *list() const { return static_cast<ComboBox *>(widget()); }
};

QAccessibleInterface *comboBoxInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(ComboBox::staticMetaObject.className()))
        return nullptr;
    auto *list = qobject_cast<ComboBox *>(object);
    return list ? new ComboBoxAccessible(list) : nullptr;
}

} // namespace

ComboBox::ComboBox(const QStringList &items, ValueRef position, QWidget *parent)
    : QComboBox(parent), m_position(std::move(position))
{
    static const bool installed = [] {
        QAccessible::installFactory(&comboBoxInterface);
        return true;
    }();
    (void)installed;
    setEditable(false);
    addItems(items);
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_position.set(xbase::Value(index + 1)); });
}

void ComboBox::refresh()
{
    const bool blocked = blockSignals(true);
    const int number = int(m_position.get().number());
    setCurrentIndex(number >= 1 && number <= count() ? number - 1 : -1);
    blockSignals(blocked);
}

} // namespace gui
