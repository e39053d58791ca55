#pragma once
// Process-wide set-up, done once before the first program object is made:
// the compiled-in drawings and the faces the twip layout was drawn for.

namespace voltaris {

void SetUpApplication();

}  // namespace voltaris
