#pragma once
// A child window without a caption, for a screen reader: the toolkit names
// a child window by its caption alone, so one without a caption is named
// by its accessible name instead.

class QString;

namespace voltaris {

class ChildWindow;

void NameUncaptionedWindow(ChildWindow& w, const QString& name, const QString& description);

}  // namespace voltaris
