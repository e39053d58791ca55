#pragma once
// The read-me panel: a few lines of guidance in a borderless child window
// under the meter, beside the machine windows, from start-up to shutdown.

#include "app/child_window.h"

class QPlainTextEdit;

namespace voltaris {

class Program;

// The panel's text: five paragraphs with a blank line between them.
extern const char* const kReadMeText;

class frmTextHelp : public ChildWindow {
    Q_OBJECT

    Program& program_;

public:
    explicit frmTextHelp(Program& program);
    void Load();

    QPlainTextEdit* txtHelp() const { return txtHelp_; }

private:
    QPlainTextEdit* txtHelp_;
};

}  // namespace voltaris
