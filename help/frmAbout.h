#pragma once
// The About window: the logo, the version lines, and in one place either
// the legal notice or the maker's details, switched by one button. A
// window of its own, centred on the screen.

#include <QWidget>

class QLabel;
class QPushButton;

namespace voltaris {

class PictureBox;
class Program;

inline constexpr const char* kAboutMaker = "About Orvane";
inline constexpr const char* kAboutBack = "Back";

class frmAbout : public QWidget {
    Q_OBJECT

public:
    explicit frmAbout(Program& program);
    ~frmAbout() override;
    void Load();
    // Between the legal notice and the maker's details.
    void cmdAboutClick();

    PictureBox* imgLogo() const { return imgLogo_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblCopyright() const { return lblCopyright_; }
    QLabel* lblAbout() const { return lblAbout_; }
    QPushButton* cmdAbout() const { return cmdAbout_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Program& program_;
    PictureBox* imgLogo_;
    QLabel* lblVersion_;
    QLabel* lblCopyright_;
    QLabel* lblAbout_;
    QPushButton* cmdAbout_;
    bool unloaded_ = false;
};

}  // namespace voltaris
