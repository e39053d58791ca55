#pragma once
// "Test Master Options: Password Required": the password panel, the
// options panel and the applicant panel, one below the other; the
// window's height decides how many of them show.

#include <array>

#include "app/child_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voltaris {

class PasswordCheck;
class Program;

class frmPassword : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    // Heights that show one, two and all three panels, twips.
    static constexpr int kPasswordHeight = 1485;
    static constexpr int kOptionsHeight = 3570;
    static constexpr int kApplicantHeight = 5910;

    explicit frmPassword(Program& program);
    void Load();

    QWidget* picPassword() const { return picPassword_; }
    QWidget* picOptions() const { return picOptions_; }
    QWidget* picApplicant() const { return picApplicant_; }
    QLineEdit* txtPassword() const { return txtPassword_; }
    QPushButton* cmdPassword() const { return cmdPassword_; }
    QPushButton* cmdHelp() const { return cmdHelp_; }
    // Says why no password can be accepted, when "Admin.txt" is missing or damaged.
    QLabel* lblNoPassword() const { return lblNoPassword_; }
    QCheckBox* chkOptions(int i) const { return chkOptions_[static_cast<std::size_t>(i)]; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLineEdit* txtApplicant() const { return txtApplicant_; }
    QRadioButton* optTestNum(int i) const { return optTestNum_[static_cast<std::size_t>(i)]; }
    QPushButton* cmdApplicant() const { return cmdApplicant_; }
    // Problems of the chosen optTestNum: 3, 10 or 26.
    int ChosenProblemCount() const;
    void SetHeightTw(int twips);
    // The options and the applicant panel are gone (hidden and disabled, so
    // no key, Tab stop or accessibility action reaches them) until the
    // password has been accepted in this opening of the window.
    void ShowOptionsPanel();
    void ShowApplicantPanel();
    bool LoggedIn() const { return loggedIn_; }
    // The password being checked: OK, the box and Enter wait for the answer.
    PasswordCheck& Check() const { return *check_; }
    bool CheckRunning() const;

protected:
    void Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPasswordPanel();
    void BuildOptionsPanel();
    void BuildApplicantPanel();

    QWidget* picPassword_;
    QWidget* picOptions_;
    QWidget* picApplicant_;
    QLabel* lblPassword_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QPushButton* cmdPassword_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QLabel* lblNoPassword_ = nullptr;
    std::array<QCheckBox*, 7> chkOptions_{};
    QPushButton* cmdCancel_ = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* txtApplicant_ = nullptr;
    std::array<QRadioButton*, 3> optTestNum_{};
    QLabel* lblAccept_ = nullptr;
    QPushButton* cmdApplicant_ = nullptr;
    bool loggedIn_ = false;
    PasswordCheck* check_ = nullptr;
};

}  // namespace voltaris
