/*
 * Keeps the access password as a salted PBKDF2-SHA256 hash in system-scope INI settings, together
 * with its salt and iteration count. Setting and checking both normalise the text first (trimmed,
 * upper case), and both derive the hash the same way, so a typed password matches only when its
 * derived bytes equal the stored ones.
 */
#include "setup/access_password.h"

#include "platform/xbase/text.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>

namespace setup {

namespace {

constexpr int kMaxLength = 10;
constexpr int kIterations = 120000;
// 32 bytes is the full SHA-256 output. isAccessPassword rejects a stored hash of any other length.
constexpr int kHashLength = 32;
const QString kSaltKey = QStringLiteral("password/salt");
const QString kHashKey = QStringLiteral("password/hash");
const QString kIterationsKey = QStringLiteral("password/iterations");

QSettings installationSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Mureno"),
                     QStringLiteral("Mureno"));
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashLength);
}

// Every byte is compared without an early exit, so the time taken does not depend on where the
// first difference lies.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString normalisedPassword(const QString &text)
{
    return xbase::upper(text.trimmed());
}

bool hasAccessPassword()
{
    const QSettings settings = installationSettings();
    return settings.contains(kHashKey) && settings.contains(kSaltKey);
}

bool setAccessPassword(const QString &password, QString *error)
{
    // The text is cut to 10 characters after normalising. Because the check below rejects longer
    // input, only the first ten characters set here work as the password.
    const QString normalised = normalisedPassword(password).left(kMaxLength);
    QByteArray salt(16, '\0');
    // The 16-byte salt is filled as four 32-bit words from the system random generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    QSettings settings = installationSettings();
    settings.setValue(kSaltKey, salt.toBase64());
    // The iteration count is stored with the hash, so a change to kIterations does not break
    // checks of hashes already stored.
    settings.setValue(kIterationsKey, kIterations);
    settings.setValue(kHashKey, derive(normalised, salt, kIterations).toBase64());
    settings.sync();
    // An unwritable settings file, or an error during sync, gives false and the file's name in the
    // error.
    if (settings.status() != QSettings::NoError || !settings.isWritable()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere %1").arg(settings.fileName());
        return false;
    }
    return true;
}

bool isAccessPassword(const QString &typed)
{
    const QSettings settings = installationSettings();
    const QByteArray salt = QByteArray::fromBase64(settings.value(kSaltKey).toByteArray());
    const QByteArray hash = QByteArray::fromBase64(settings.value(kHashKey).toByteArray());
    // When the iteration key is missing, the current default is used. A missing salt, a hash of
    // the wrong size or a non-positive count all give false before any derivation.
    const int iterations = settings.value(kIterationsKey, kIterations).toInt();
    if (salt.isEmpty() || hash.size() != kHashLength || iterations < 1)
        return false;
    const QString normalised = normalisedPassword(typed);
    // Input longer than 10 characters after normalising is rejected without hashing it.
    if (normalised.size() > kMaxLength)
        return false;
    return sameBytes(derive(normalised, salt, iterations), hash);
}

} // namespace setup
