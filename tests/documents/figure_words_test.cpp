#include "documents/figure_words.h"
#include "documents/schemas.h"

#include <gtest/gtest.h>

// Every figure a document table stores has words a user knows it by, in one place for every
// kind, so that no refused save names a field of the file.
TEST(FigureWords, EveryNumberOfEveryDocumentTableHasItsWords)
{
    using namespace documents;
    for (const table::TableSchema *schema : {&FATTURE, &FATTURE2, &NOTACRE, &NOTACRE2, &DDT, &DDT2,
                                             &PREVENT, &PREVENT2, &ORDFOR, &ORDFOR2}) {
        for (const table::FieldSchema &field : schema->fields) {
            if (field.type != 'N')
                continue;
            const QString name = QString::fromLatin1(field.name);
            EXPECT_FALSE(figureWords(name).contains(name))
                << schema->name << '.' << field.name << ": " << figureWords(name).toStdString();
        }
    }
    EXPECT_EQ(figureWords("TOTIMP"), QStringLiteral("Il totale imponibile"));
    EXPECT_EQ(figureWords("IIVA3"), QStringLiteral("L'imposta della 3ª riga del riepilogo IVA"));
    EXPECT_EQ(figureWords("XYZ"), QStringLiteral("Il valore di XYZ")) << "an unknown field";
}
