// The index run in-process: a cancelled or failing run leaves the catalogue as it was, and the
// main window's update plan finds the catalogue above a folder.
#include "catalogue/catalogue_index.h"
#include "catalogue/catalogue_query.h"
#include "catalogue_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// The tests call runIndex and updatePlanFor directly, so a callback can stop a run halfway and the
// fields of a plan can be read. imageCount opens the catalogue read-only and counts the images no
// DAT entry names, which is all of them here since no DAT file is taken in. It returns 0 if the
// catalogue cannot be opened, so a comparison with 5 fails then too.
std::size_t imageCount(const std::string& db) {
    catalogue::DbStatus status;
    const auto d = catalogue::Database::openReadOnly(db, status);
    if (!d) return 0;
    catalogue::FindQuery q;
    q.known = catalogue::KnownFilter::Unknown;
    return catalogue::findInCatalogue(*d, q, status).size();
}

TEST_F(CatalogueTest, CancelledRunLeavesTheCatalogueAsItWas) {
    buildCollection();
    ASSERT_TRUE(catalogue::runIndex({{coll.string()}, {}, ""}).status.ok());
    ASSERT_EQ(imageCount(db), 5u);
    fs::remove(coll / "C.XFD");
    diskB().writeAtr(coll, "NEW.ATR");
    int calls = 0;
    const catalogue::IndexOutcome out =
        catalogue::runIndex({{coll.string()}, {}, ""}, [&calls](const catalogue::IndexProgress& p) {
            // One image went and one came, so the total is 5 - 1 + 1 = 5.
            EXPECT_EQ(p.total, 5u);
            // Returning true goes on. The counter gives 1 < 3 and 2 < 3, then 3 < 3 is false and
            // the run stops.
            return ++calls < 3;  // cancel at the third image
        });
    EXPECT_TRUE(out.cancelled);
    // A finished run would also leave five images, with NEW.ATR in place of C.XFD. Only the search
    // for "camel" below shows that the old state was kept.
    EXPECT_EQ(imageCount(db), 5u);
    catalogue::DbStatus status;
    const auto d = catalogue::Database::openReadOnly(db, status);
    ASSERT_TRUE(d);
    catalogue::FindQuery camel;
    camel.words = "camel";
    EXPECT_EQ(catalogue::findInCatalogue(*d, camel, status).size(), 1u);
}

TEST_F(CatalogueTest, UpdatePlanUsesTheCatalogueAboveWithItsFolders) {
    buildCollection();
    // Nothing is indexed yet, so the plan is for a new catalogue in the very folder asked about.
    const catalogue::UpdatePlan fresh = catalogue::updatePlanFor((coll / "sub").string());
    EXPECT_TRUE(fresh.isNew);
    EXPECT_EQ(fresh.request.database, (coll / "sub" / "korvel-index.sqlite").string());

    ASSERT_TRUE(catalogue::runIndex({{coll.string()}, {}, ""}).status.ok());
    const catalogue::UpdatePlan plan = catalogue::updatePlanFor((coll / "sub" / "deep").string());
    EXPECT_FALSE(plan.isNew);
    EXPECT_EQ(plan.request.database, db);
    // The plan takes the folder that was indexed, not the deeper one asked about, so an update
    // covers the whole collection.
    EXPECT_EQ(plan.request.folders, std::vector<std::string>{coll.string()});
}

}  // namespace
}  // namespace korvel::test
