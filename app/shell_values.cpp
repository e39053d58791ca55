#include "app/shell_values.h"

namespace voltaris {

std::string FolderWithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace voltaris
