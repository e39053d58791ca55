/*
 * Keeps one guarded pointer per program window and opens each window only when first needed. An
 * accessor such as PB() builds its window through Open on first use and returns that same window
 * afterwards, while the IfOpen accessors only look. Windows register with WindowLoaded and leave
 * through WindowUnloaded, which empties their slot at once. open_ keeps them in load order, so
 * CloseNewestFirst can shut them in reverse.
 */
#include "app/window_set.h"

#include <algorithm>

#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmSC.h"
#include "help/frmTextHelp.h"
#include "instructor/frmFaultMatrix.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "testing/frmFile.h"
#include "testing/frmResults.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmClass.h"
#include "testmaster/frmPassword.h"

namespace voltaris {

// Each of these gives null when its window is not open and never creates one; the cast goes back
// from the slot's base type.
frmPB* WindowSet::pbIfOpen() const { return static_cast<frmPB*>(pb_.data()); }
frmHC* WindowSet::hcIfOpen() const { return static_cast<frmHC*>(hc_.data()); }
frmES* WindowSet::esIfOpen() const { return static_cast<frmES*>(es_.data()); }
frmHS* WindowSet::hsIfOpen() const { return static_cast<frmHS*>(hs_.data()); }
frmMM* WindowSet::mmIfOpen() const { return static_cast<frmMM*>(mm_.data()); }
frmPassword* WindowSet::passwordIfOpen() const { return static_cast<frmPassword*>(password_.data()); }
frmChangePassword* WindowSet::changePasswordIfOpen() const {
    return static_cast<frmChangePassword*>(changePassword_.data());
}
frmFile* WindowSet::fileIfOpen() const { return static_cast<frmFile*>(file_.data()); }
frmResults* WindowSet::resultsIfOpen() const { return static_cast<frmResults*>(results_.data()); }
frmHelp* WindowSet::helpIfOpen() const { return static_cast<frmHelp*>(help_.data()); }
frmTextHelp* WindowSet::textHelpIfOpen() const { return static_cast<frmTextHelp*>(textHelp_.data()); }
frmSC* WindowSet::scIfOpen() const { return static_cast<frmSC*>(sc_.data()); }
frmAbout* WindowSet::aboutIfOpen() const { return static_cast<frmAbout*>(about_.data()); }
frmFaultMatrix* WindowSet::matrixIfOpen() const { return static_cast<frmFaultMatrix*>(matrix_.data()); }
frmClass* WindowSet::classIfOpen() const { return static_cast<frmClass*>(class_.data()); }

template <class W, class Base>
W* WindowSet::Open(QPointer<Base>& slot) {
    // The slot is empty before the first call, after WindowUnloaded has cleared it, or once Qt has
    // deleted the window. In each case a new window is made, and the beforeOpen hook, when set, is
    // first told its class name.
    if (!slot) {
        if (beforeOpen) beforeOpen(W::staticMetaObject.className());
        auto* w = new W(program_);
        // The slot is filled before Load, so anything that reaches this accessor during Load gets
        // this window rather than building a second one.
        slot = w;
        w->Load();
    }
    return static_cast<W*>(slot.data());
}

frmPB* WindowSet::PB() { return Open<frmPB>(pb_); }
frmHC* WindowSet::HC() { return Open<frmHC>(hc_); }
frmES* WindowSet::ES() { return Open<frmES>(es_); }
frmHS* WindowSet::HS() { return Open<frmHS>(hs_); }
frmMM* WindowSet::MM() { return Open<frmMM>(mm_); }
frmPassword* WindowSet::Password() { return Open<frmPassword>(password_); }
frmFile* WindowSet::File() { return Open<frmFile>(file_); }
frmTextHelp* WindowSet::TextHelp() { return Open<frmTextHelp>(textHelp_); }
frmSC* WindowSet::SC() { return Open<frmSC>(sc_); }
// Both open their window if it is closed, just as HC() and PB() do, and hand it back as its
// ChildWindow base.
ChildWindow* WindowSet::ShifterFrame() { return HC(); }
ChildWindow* WindowSet::StationFrame() { return PB(); }

// Windows of their own on the desktop, not child windows.
frmChangePassword* WindowSet::ChangePassword() { return Open<frmChangePassword>(changePassword_); }
frmResults* WindowSet::Results() { return Open<frmResults>(results_); }
frmHelp* WindowSet::Help() { return Open<frmHelp>(help_); }
frmAbout* WindowSet::About() { return Open<frmAbout>(about_); }
frmFaultMatrix* WindowSet::Matrix() { return Open<frmFaultMatrix>(matrix_); }
frmClass* WindowSet::ClassResults() { return Open<frmClass>(class_); }

void WindowSet::WindowLoaded(QWidget* w) { open_.emplace_back(w); }

void WindowSet::WindowUnloaded(QWidget* w) {
    // A closed window is gone for the logic at once, though Qt deletes it later.
    for (QPointer<ChildWindow>* slot : {&pb_, &hc_, &es_, &hs_, &mm_, &password_, &file_, &textHelp_, &sc_})
        if (slot->data() == w) *slot = nullptr;
    if (results_.data() == w) results_ = nullptr;
    if (changePassword_.data() == w) changePassword_ = nullptr;
    if (help_.data() == w) help_ = nullptr;
    if (about_.data() == w) about_ = nullptr;
    if (matrix_.data() == w) matrix_ = nullptr;
    if (class_.data() == w) class_ = nullptr;
    // Besides w itself, entries whose window is already deleted are dropped, so open_ holds only
    // live windows.
    std::erase_if(open_, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
}

void WindowSet::CloseNewestFirst() {
    // A window that closes others on its way out is simply skipped when
    // its turn comes.
    const std::vector<QPointer<QWidget>> windows = open_;
    // The loop runs over a copy because each close() ends in WindowUnloaded, which erases from
    // open_; going newest first means reverse load order.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it) (*it)->close();
}

}  // namespace voltaris
