#pragma once
// The twelve help topics: the entry of the topic list, the title over the
// text, and the text itself, paragraphs split by blank lines. Lines end in
// CR LF, as the text box shows them.

#include <array>
#include <string>
#include <string_view>

namespace voltaris {

inline constexpr int kHelpTopicCount = 12;

struct HelpTopic {
    std::string_view entry;  // in cmbHelp
    std::string_view title;  // lblHelp; "&" is a plain character
};

// In list order, index 0 to 11.
const std::array<HelpTopic, kHelpTopicCount>& HelpTopics();

// The text of topic `index` (0 to 11); empty for any other index.
std::string HelpTopicText(int index);

}  // namespace voltaris
