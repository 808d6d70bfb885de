#pragma once

// A screen reader's view of the program, for tests: Qt's accessibility turned on, and every
// update read back the way the bridge to a screen reader reads it.

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QMessageLogContext>
#include <QStringList>
#include <QWidget>

#include <functional>

// Qt tells the accessibility framework about changes only while the platform says a screen
// reader listens, and the offscreen platform the tests run on has no bridge to one: these
// declarations reach the switch of the platform's plain accessibility, which Qt exports (its
// own tests turn it on the same way). The offscreen platform keeps that plain one.
class QPlatformAccessibility
{
public:
    void setActive(bool active);
};
class QPlatformIntegration
{
public:
    QPlatformAccessibility *accessibility() const;
};
class QGuiApplicationPrivate
{
public:
    static QPlatformIntegration *platform_integration;
};

// While it lives, accessibility is on and every update is read: the interface of the event's
// object or child, its role, state, place and name; for a table cell its row, column and
// selection; for a change of a table's rows every cell it names; for a selection the selected
// cells; for a change of a text the texts it carries. It counts what a real bridge would trip over:
// an interface taken away while it is read, a child named by an event that does not exist.
class ScreenReader
{
public:
    ScreenReader()
    {
        s_reader = this;
        m_previousHandler = QAccessible::installUpdateHandler(&ScreenReader::update);
        m_previousMessages = qInstallMessageHandler(&ScreenReader::message);
        QPlatformIntegration *platform = QGuiApplicationPrivate::platform_integration;
        m_platform = platform ? platform->accessibility() : nullptr;
        if (m_platform)
            m_platform->setActive(true);
    }
    ~ScreenReader()
    {
        if (m_platform)
            m_platform->setActive(false);
        qInstallMessageHandler(m_previousMessages);
        QAccessible::installUpdateHandler(m_previousHandler);
        s_reader = nullptr;
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    bool listening() const { return QAccessible::isActive(); }

    int events = 0;
    int cellsRead = 0;
    int vanished = 0;      // interfaces deleted while the reader read them
    QStringList missing;   // Qt's complaints about children that do not exist
    QStringList namesTold; // the new names of the objects whose name changed, as read then
    // The new descriptions of the objects whose description changed, as read then.
    QStringList descriptionsTold;
    // The objects whose state changed: their name, which states changed and the state as read
    // then.
    struct StateTold
    {
        QString name;
        QAccessible::State changed;
        QAccessible::State now;
    };
    QList<StateTold> statesTold;

    // Everything a listener hears of the text object holds: the texts its events carried, and
    // its value, its text and its selected text read back at each event about its text.
    QStringList textsTold(const QObject *object) const { return m_texts.value(object); }

    // What a screen reader does when it discovers a window: it reads every object under it.
    void discover(QWidget *window) { walk(QAccessible::queryAccessibleInterface(window), 0); }

    // The texts of the cells a screen reader hears as selected in the table of view.
    static QStringList selectedTexts(QWidget *view)
    {
        QStringList texts;
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        if (!table || !table->tableInterface())
            return texts;
        for (QAccessibleInterface *cell : table->tableInterface()->selectedCells())
            texts << (cell ? cell->text(QAccessible::Name) : QStringLiteral("(nessuna)"));
        return texts;
    }

    // The innermost objects a screen reader walking the window's tree finds focused: of a
    // focused table holding a focused cell, the cell.
    static QList<QAccessibleInterface *> focusedUnder(QWidget *window)
    {
        QList<QAccessibleInterface *> focused;
        collectFocused(QAccessible::queryAccessibleInterface(window), 0, focused);
        return focused;
    }

    // The objects from the window down to target's, met by walking the children as a reader
    // does (never by asking for parents); empty when the walk does not meet it.
    static QList<QAccessibleInterface *> pathTo(QWidget *window, QObject *target)
    {
        QList<QAccessibleInterface *> path;
        findPath(QAccessible::queryAccessibleInterface(window), target, 0, path);
        return path;
    }

    // How a reader would tell an object: its role and name.
    static QString describe(QAccessibleInterface *iface)
    {
        if (!iface)
            return QStringLiteral("(nessuno)");
        return QString::number(int(iface->role()), 16) + QLatin1Char(' ') + QLatin1Char('"') +
               iface->text(QAccessible::Name) + QLatin1Char('"');
    }
    static QString describe(const QList<QAccessibleInterface *> &objects)
    {
        QStringList told;
        for (QAccessibleInterface *iface : objects)
            told << describe(iface);
        return told.join(QStringLiteral(" > "));
    }

private:
    // Adds the innermost focused objects under iface; true when there was one.
    static bool collectFocused(QAccessibleInterface *iface, int depth,
                               QList<QAccessibleInterface *> &focused)
    {
        if (!iface || !iface->isValid() || depth > 12)
            return false;
        bool inside = false;
        const int children = iface->childCount();
        for (int i = 0; i < children; ++i)
            inside = collectFocused(iface->child(i), depth + 1, focused) || inside;
        if (inside)
            return true;
        if (!iface->state().focused)
            return false;
        focused << iface;
        return true;
    }

    static bool findPath(QAccessibleInterface *iface, QObject *target, int depth,
                         QList<QAccessibleInterface *> &path)
    {
        if (!iface || !iface->isValid() || depth > 12)
            return false;
        path << iface;
        if (iface->object() && iface->object() == target)
            return true;
        const int children = iface->childCount();
        for (int i = 0; i < children; ++i)
            if (findPath(iface->child(i), target, depth + 1, path))
                return true;
        path.removeLast();
        return false;
    }

    // Reads an interface step by step, as a bridge answering a screen reader does; stops when
    // the interface is gone from under it.
    void read(QAccessibleInterface *iface)
    {
        if (!iface)
            return;
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        const auto alive = [id, iface] { return QAccessible::accessibleInterface(id) == iface; };
        const std::function<void()> steps[] = {
            [iface] { (void)iface->isValid(); },
            [iface] { (void)iface->role(); },
            [iface] { (void)iface->state(); },
            [iface] { (void)iface->rect(); },
            [iface] { (void)iface->text(QAccessible::Name); },
            [this, iface] {
                if (QAccessibleTableCellInterface *cell = iface->tableCellInterface()) {
                    (void)cell->rowIndex();
                    (void)cell->columnIndex();
                    (void)cell->isSelected();
                    ++cellsRead;
                }
            },
            [iface] { (void)iface->parent(); },
        };
        for (const auto &step : steps) {
            if (!alive()) {
                ++vanished;
                return;
            }
            step();
        }
        if (!alive())
            ++vanished;
    }

    void walk(QAccessibleInterface *iface, int depth)
    {
        if (!iface || !iface->isValid() || depth > 12)
            return;
        read(iface);
        const int children = iface->childCount();
        for (int i = 0; i < children; ++i)
            walk(iface->child(i), depth + 1);
    }

    void readTableRows(QAccessibleTableInterface *table, int first, int last)
    {
        const int rows = table->rowCount();
        first = std::max(0, first);
        last = last < 0 ? rows - 1 : std::min(last, rows - 1);
        for (int row = first; row <= last; ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                read(table->cellAt(row, column));
    }

    void handle(QAccessibleEvent *event)
    {
        ++events;
        QAccessibleInterface *iface = event->accessibleInterface();
        read(iface);
        if (!iface || QAccessible::accessibleInterface(QAccessible::uniqueId(iface)) != iface)
            return;
        if (event->type() == QAccessible::NameChanged)
            namesTold << iface->text(QAccessible::Name);
        if (event->type() == QAccessible::DescriptionChanged)
            descriptionsTold << iface->text(QAccessible::Description);
        if (event->type() == QAccessible::StateChanged)
            statesTold.append({iface->text(QAccessible::Name),
                               static_cast<QAccessibleStateChangeEvent *>(event)->changedStates(),
                               iface->state()});
        hearText(event, iface);
        if (event->type() == QAccessible::TableModelChanged) {
            const auto *change = static_cast<QAccessibleTableModelChangeEvent *>(event);
            if (QAccessibleTableInterface *table = iface->tableInterface())
                readTableRows(table, change->firstRow(), change->lastRow());
        }
        if (event->type() == QAccessible::SelectionAdd || event->type() == QAccessible::Focus ||
            event->type() == QAccessible::Selection) {
            QAccessibleInterface *parent = iface->tableCellInterface() ? iface->parent() : iface;
            if (parent && parent->tableInterface())
                for (QAccessibleInterface *cell : parent->tableInterface()->selectedCells())
                    read(cell);
        }
    }

    void hearText(QAccessibleEvent *event, QAccessibleInterface *iface)
    {
        QStringList &told = m_texts[event->object()];
        switch (event->type()) {
        case QAccessible::TextInserted:
            told << static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            told << static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            told << update->textRemoved() << update->textInserted();
            break;
        }
        case QAccessible::ValueChanged:
            told << static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
            break;
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            break;
        default:
            return;
        }
        told << iface->text(QAccessible::Value);
        if (QAccessibleValueInterface *value = iface->valueInterface())
            told << value->currentValue().toString();
        if (QAccessibleTextInterface *text = iface->textInterface()) {
            told << text->text(0, text->characterCount());
            for (int selection = 0; selection < text->selectionCount(); ++selection) {
                int start = 0;
                int end = 0;
                text->selection(selection, &start, &end);
                told << text->text(start, end);
            }
        }
    }

    static void update(QAccessibleEvent *event)
    {
        if (s_reader)
            s_reader->handle(event);
    }

    static void message(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_reader && type == QtWarningMsg &&
            (text.contains(QLatin1String("QAccessibleTable")) ||
             text.contains(QLatin1String("accessible child"))))
            s_reader->missing << text;
        if (s_reader && s_reader->m_previousMessages)
            s_reader->m_previousMessages(type, context, text);
    }

    static inline ScreenReader *s_reader = nullptr;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    QtMessageHandler m_previousMessages = nullptr;
    QPlatformAccessibility *m_platform = nullptr;
    QHash<const QObject *, QStringList> m_texts;
};
