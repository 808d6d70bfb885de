#pragma once

#include "platform/table/work_area.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Every test runs in its own empty data folder, which is the current folder meanwhile.
// Appends a record with these field values to a table of the current folder, optionally marked
// deleted.
inline void addRecord(const QString &table, const std::map<QString, xbase::Value> &values,
                      bool deleted = false)
{
    table::WorkArea area;
    ASSERT_EQ(area.open(table, false), table::OpenResult::Opened);
    ASSERT_TRUE(area.append());
    for (const auto &[name, value] : values)
        ASSERT_TRUE(area.setValue(name, value)) << name.toStdString();
    if (deleted)
        area.markDeleted();
    area.close();
}

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString path(const QString &file) const { return m_folder.filePath(file); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Runs act on the modal window of type Window once it is up (a modal dialog blocks the test
// until it is answered).
template <class Window> void whenModalUp(std::function<void(Window &)> act, int attempts = 400)
{
    QTimer::singleShot(5, [act = std::move(act), attempts] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            act(*window);
            return;
        }
        if (attempts > 0)
            whenModalUp<Window>(act, attempts - 1);
    });
}

// A message box the test saw: its caption and text, and the button it pressed.
struct SeenMessage
{
    QString caption;
    QString text;
};

// Answers the message boxes that come up while it lives, in order, by the caption of the button
// to press ("Sì", "No", "Annulla", "OK"...). A box beyond the script is answered with Esc-like
// rejection and recorded, so a test never hangs on an unexpected question.
class MessageScript
{
public:
    explicit MessageScript(QStringList answers) : m_answers(answers.begin(), answers.end())
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    const std::vector<SeenMessage> &seen() const { return m_seen; }
    bool finished() const { return m_answers.empty(); }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answeredByScript").toBool())
            return;
        box->setProperty("answeredByScript", true);
        m_seen.push_back({box->windowTitle(), box->text()});
        if (m_answers.empty()) {
            box->reject();
            return;
        }
        const QString answer = m_answers.front();
        m_answers.pop_front();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << answer.toStdString() << " in "
                      << box->text().toStdString();
        box->reject();
    }

    std::deque<QString> m_answers;
    std::vector<SeenMessage> m_seen;
    QTimer m_timer;
};
