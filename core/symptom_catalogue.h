#pragma once
// The symptoms the Service Wizard offers under "Select Symptom from List".

#include <span>
#include <string_view>

namespace voltaris {

struct SymptomEntry {
    std::string_view submenu;   // "Shifter In Problems", "Shifter Out Problems" or empty
    std::string_view menuItem;  // objectName of the command
    std::string_view caption;
    std::string_view code;      // SymptomCode
};

struct SymptomSubmenu {
    std::string_view menuItem;
    std::string_view caption;
};

// In menu order.
std::span<const SymptomEntry> SymptomCatalogue();
std::span<const SymptomSubmenu> SymptomSubmenus();

}  // namespace voltaris
