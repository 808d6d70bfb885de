#pragma once

#include "framework/archives.h"
#include "jobs/schemas.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"

inline xbase::Date day(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}

// A data folder with the job tables and job accounting, with their tags.
class JobsTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const table::TableSchema *schema : {&jobs::MURENO, &jobs::MURENO2, &jobs::CONTAMUR})
            makeTable(*schema);
    }

    static void makeTable(const table::TableSchema &schema)
    {
        const QString name = QString::fromLatin1(schema.name);
        table::WorkArea::create(name, framework::fieldSpecs(schema));
        table::WorkArea area;
        ASSERT_EQ(area.open(name, true), table::OpenResult::Opened);
        for (const table::TagSchema &tag : schema.tags)
            area.createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key));
    }

    // A job card's header.
    static void addJob(int customer, const QString &name, int number, const xbase::Date &date,
                       const QString &site, double total = 0)
    {
        addRecord("MURENO", {{"CODCLI", customer},
                             {"DESCLI", name},
                             {"MURNUM", number},
                             {"MURDEL", date},
                             {"MURDES", site},
                             {"TOTFAT", total}});
    }

    // The charge a saved job card leaves in job accounting.
    static void addCharge(int customer, const QString &name, int number, const xbase::Date &date,
                          const QString &site, double total)
    {
        addRecord("CONTAMUR", {{"LINK", QStringLiteral("X")},
                               {"DATAREG", date},
                               {"CODCLI", customer},
                               {"DESCLI", name},
                               {"DOCTIPO", QStringLiteral("L")},
                               {"DOCDEL", date},
                               {"DOCNUM", number},
                               {"DOCLET", site.left(2)},
                               {"MURDES", site},
                               {"TOTDOC", total}});
    }

    // A receipt typed in job accounting, on a job's reference.
    static void addReceipt(int customer, const QString &name, const xbase::Date &registered,
                           double amount, int number = 0, const xbase::Date &jobDate = {},
                           const QString &site = {}, const QString &description = {})
    {
        addRecord("CONTAMUR", {{"DATAREG", registered},
                               {"CODCLI", customer},
                               {"DESCLI", name},
                               {"DOCTIPO", number ? QStringLiteral("L") : QString()},
                               {"DOCDEL", jobDate},
                               {"DOCNUM", number},
                               {"DOCLET", site.left(2)},
                               {"MURDES", site},
                               {"DES1", description},
                               {"INCASSO", amount}});
    }
};
