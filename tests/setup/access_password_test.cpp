/*
 * Checks the access password store. Nothing matches before a password is set. A set password
 * matches typed text once that text is trimmed and upper-cased. The settings file holds neither
 * the password nor the same content after two saves of one password. The fixture points
 * system-scope INI settings at a new temporary folder before each test, so every test starts with
 * no password and reads back only what it wrote itself.
 */
#include "setup/access_password.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class AccessPassword : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to run before any setup:: call makes a QSettings object, because setPath only
        // affects objects created after it.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.path());
    }
    // Reads the raw settings file under the folder set above. It tries the .ini name, then the
    // .conf name. If neither opens, the result is an empty string, because readAll on an unopened
    // file yields nothing.
    QString settingsText() const
    {
        QFile file(m_dir.filePath(QStringLiteral("Mureno/Mureno.ini")));
        if (!file.open(QIODevice::ReadOnly))
            file.setFileName(m_dir.filePath(QStringLiteral("Mureno/Mureno.conf")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
    QTemporaryDir m_dir;
};

TEST_F(AccessPassword, NothingIsAcceptedBeforeAPasswordIsSet)
{
    EXPECT_FALSE(setup::hasAccessPassword());
    EXPECT_FALSE(setup::isAccessPassword(QString()));
    EXPECT_FALSE(setup::isAccessPassword(QStringLiteral("MURENO")));
}

TEST_F(AccessPassword, ComparedTrimmedAndInUpperCase)
{
    ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
    EXPECT_TRUE(setup::hasAccessPassword());
    struct Case
    {
        const char *typed;
        bool accepted;
    };
    // Only leading and trailing spaces are dropped. An inner space, one letter missing or extra,
    // and empty input are all refused.
    const Case cases[] = {
        {"SEGRETO", true},   {"segreto   ", true}, {"  Segreto", true}, {"SEGRET", false},
        {"SEGRETOO", false}, {"", false},          {"SEG RETO", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(setup::isAccessPassword(QString::fromUtf8(c.typed)), c.accepted) << c.typed;
}

TEST_F(AccessPassword, OnlyASaltedHashIsStored)
{
    ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
    const QString first = settingsText();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(QStringLiteral("SEGRETO"), Qt::CaseInsensitive));
    ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
    EXPECT_NE(settingsText(), first); // a new salt every time
    EXPECT_TRUE(setup::isAccessPassword(QStringLiteral("segreto")));
}
