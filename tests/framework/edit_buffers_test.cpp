/*
 * Tests that EditBuffers builds one buffer per field of the open table, named by the field with an
 * A in front and matched in any case. They check that the buffers load from the current record,
 * store back only what suits each field, and hand out references that keep writing the buffer. The
 * fixture opens VOCI and seeks code 12 under order 1 before each test, so every test works on that
 * one record. The last test drives the RegisterFunctions singleton: a declaration under a prefix,
 * lookups by the names the record forms, and forget by that prefix.
 */
#include "register_fixture.h"

#include "framework/edit_buffers.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"

using framework::EditBuffers;
using xbase::Value;

namespace {

class EditBuffersTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // A fatal failure in the base SetUp leaves no table to open, so the rest is skipped rather
        // than failing twice.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(area.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
        area.setOrder(1);
        // Order 1 is searched by code: the later tests read CODICE 12 back from the record this
        // seek finds.
        area.seek(Value(12));
        ASSERT_TRUE(area.found());
    }
    void TearDown() override
    {
        area.close();
        RegisterFixture::TearDown();
    }
    table::WorkArea area;
};

TEST_F(EditBuffersTest, BlankBuffersHoldTheValuesOfANewRecord)
{
    EditBuffers buffers;
    // With no names given, every field gets a buffer, listed by name. Each one holds a new
    // record's value: character fields padded with blanks to their width (NOME 30, CITTA 20), a
    // number 0, an empty date, and an empty string for NOTE.
    buffers.addBlank(area);
    EXPECT_EQ(buffers.names(), (QStringList{"ACITTA", "ACODICE", "ADATA", "ANOME", "ANOTE"}));
    EXPECT_EQ(buffers.value("ACODICE"), Value(0));
    EXPECT_EQ(buffers.value("ANOME"), Value(QString(30, ' ')));
    EXPECT_EQ(buffers.value("ACITTA"), Value(QString(20, ' ')));
    EXPECT_TRUE(buffers.value("ADATA").isDate());
    EXPECT_TRUE(buffers.value("ADATA").isEmpty());
    EXPECT_EQ(buffers.value("ANOTE"), Value(QString()));
}

TEST_F(EditBuffersTest, OnlyTheNamedFieldsGetBuffers)
{
    EditBuffers buffers;
    // Names are given without the A and in any case, and the buffers still come out as ACODICE and
    // ANOME.
    buffers.addBlank(area, {"codice", "NOME"});
    EXPECT_EQ(buffers.names(), (QStringList{"ACODICE", "ANOME"}));
    EXPECT_TRUE(buffers.has("anome")) << "names are not case-sensitive";
    // Asking for a buffer that was never added gives a nil value, not an error.
    EXPECT_TRUE(buffers.value("AVIA").isNil());
}

TEST_F(EditBuffersTest, LoadTakesTheFieldsOfTheBuffersItHas)
{
    EditBuffers buffers;
    buffers.set("ANOME", Value("x"));
    buffers.set("ACODICE", Value(0));
    buffers.set("AALTRO", Value("resta"));
    // loadFrom returns how many buffers found a field: 2 of the 3 here. AALTRO has no field, so it
    // keeps what it held.
    EXPECT_EQ(buffers.loadFrom(area), 2);
    EXPECT_EQ(buffers.value("ACODICE"), Value(12));
    EXPECT_EQ(buffers.value("ANOME").text().trimmed(), "ROSSI");
    EXPECT_EQ(buffers.value("AALTRO"), Value("resta"));
}

TEST_F(EditBuffersTest, StoreWritesEveryBufferThatSuitsItsField)
{
    // storeTo writes into the current record, so the record is locked first, then committed and
    // unlocked before it is read back.
    ASSERT_TRUE(area.lockRecord());
    EditBuffers buffers;
    buffers.set("ANOME", Value("ROSSINI"));
    buffers.set("ACODICE", Value("dodici")); // text into a number: refused
    buffers.set("ANOTE", Value("una nota"));
    // False because one buffer did not suit its field. The buffers that did were still written:
    // NOME and NOTE change, while CODICE keeps 12.
    EXPECT_FALSE(buffers.storeTo(area));
    area.commit();
    area.unlockAll();
    EXPECT_EQ(area.value(u"NOME").text().trimmed(), "ROSSINI");
    EXPECT_EQ(area.value(u"NOTE").text(), "una nota");
    EXPECT_EQ(area.value(u"CODICE"), Value(12));
}

TEST_F(EditBuffersTest, BoundFieldsWriteTheBuffer)
{
    EditBuffers buffers;
    buffers.addBlank(area, {"NOME"});
    gui::ValueRef ref = buffers.ref("ANOME");
    ref.set(Value("BIANCHI"));
    EXPECT_EQ(buffers.value("ANOME"), Value("BIANCHI"));
    // A buffer added after ref was taken must not leave ref pointing at stale storage. The second
    // set proves ref still reaches ANOME.
    buffers.set("ACODICE", Value(1)); // another buffer added: the reference stays good
    ref.set(Value("VERDI"));
    EXPECT_EQ(ref.get(), Value("VERDI"));
}

// The registry is one shared instance, so this test cleans up after itself with forget. Each
// member of the declaration is found under the prefix joined to its member name (TST_GET,
// TST_SRC), in any case. Members left unset are not found.
TEST(RegisterRegistry, DeclaredFunctionsAreFoundByTheNamesTheRecordForms)
{
    auto &registry = framework::RegisterFunctions::instance();
    int edits = 0;
    framework::RegisterDeclaration declaration;
    declaration.prefix = "TST_";
    // GET adds its mode to edits, so the call with 3 below shows that the function found is the
    // one declared.
    declaration.GET = [&edits](int mode, framework::WindowRecord &) {
        edits += mode;
        return true;
    };
    declaration.SRC = [](framework::WindowRecord &, int) { return true; };
    registry.declare(declaration);
    framework::WindowRecord record;
    ASSERT_NE(registry.edit("TST_GET"), nullptr);
    ASSERT_NE(registry.edit("tst_get"), nullptr);
    (*registry.edit("TST_GET"))(3, record);
    EXPECT_EQ(edits, 3);
    EXPECT_NE(registry.search("TST_SRC"), nullptr);
    EXPECT_EQ(registry.listPrint("TST_STA"), nullptr) << "not declared";
    EXPECT_EQ(registry.copyBack("TST_REPL"), nullptr);
    EXPECT_EQ(registry.search(""), nullptr);
    // setListPrint registers under any name, not only one formed from a declared prefix.
    // forget("TST_") still drops it, because it starts with the prefix.
    registry.setListPrint("TST_ELENCO", [](framework::WindowRecord &, bool) { return true; });
    EXPECT_NE(registry.listPrint("TST_ELENCO"), nullptr) << "any name a record gives";
    registry.forget("TST_");
    EXPECT_EQ(registry.edit("TST_GET"), nullptr);
    EXPECT_EQ(registry.listPrint("TST_ELENCO"), nullptr);
}

} // namespace
