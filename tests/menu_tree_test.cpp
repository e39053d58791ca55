// The menu tree table the main window is built from.

#include "app/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/fault_catalogue.h"
#include "core/symptom_catalogue.h"

namespace voltaris {
namespace {

// One pass in table order: a parent is accepted only if an earlier entry of that name was a
// submenu, so a child listed before its submenu fails even when the submenu comes later.
TEST(MenuTree, NamesAreUniqueAndEveryParentIsAnEarlierSubmenu) {
    std::set<std::string> submenus, names;
    for (const MenuEntry& e : MenuTree()) {
        SCOPED_TRACE(e.name);
        // insert's second is false when the name is already in the set, which is how a name used
        // twice is caught.
        EXPECT_TRUE(names.insert(e.name).second) << "named twice";
        if (!e.parent.empty()) {
            EXPECT_TRUE(submenus.count(e.parent)) << "parent " << e.parent << " not before it";
        }
        if (e.submenu) submenus.insert(e.name);
        EXPECT_FALSE(e.caption.empty());
    }
}

// Cripple commands must be leaf items whose caption matches the fault catalogue, while symptoms
// need only the matching caption; an unknown name must give null.
TEST(MenuTree, HoldsEveryCrippleCommandAndEverySymptom) {
    for (const FaultEntry& f : FaultCatalogue()) {
        const MenuEntry* e = FindMenuEntry(f.menuItem);
        ASSERT_NE(e, nullptr) << f.menuItem;
        EXPECT_EQ(e->caption, f.menuCaption);
        EXPECT_FALSE(e->submenu);
    }
    for (const SymptomEntry& s : SymptomCatalogue()) {
        const MenuEntry* e = FindMenuEntry(s.menuItem);
        ASSERT_NE(e, nullptr) << s.menuItem;
        EXPECT_EQ(e->caption, s.caption);
    }
    EXPECT_EQ(FindMenuEntry("mnuNoSuchItem"), nullptr);
}

// FindCaptionPair must return the table's own element, so a second pair for the same item would
// fail the pointer comparison.
TEST(MenuTree, EveryCaptionPairNamesACommandThatStartsOnOneOfItsCaptionsOrAnInstrumentCaption) {
    for (const CaptionPair& pair : kCaptionPairs) {
        SCOPED_TRACE(std::string(pair.item));
        const MenuEntry* e = FindMenuEntry(pair.item);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->submenu);
        EXPECT_NE(pair.first, pair.second);
        EXPECT_EQ(FindCaptionPair(pair.item), &pair);
        // The instruments start on "Check ..." until one is chosen.
        if (e->parent != "mnuTools") {
            EXPECT_EQ(e->caption, pair.first);
        }
    }
    EXPECT_EQ(FindCaptionPair("mnuOpenExit"), nullptr);
}

}  // namespace
}  // namespace voltaris
