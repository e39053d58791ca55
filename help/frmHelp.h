#pragma once
// "Voltaris Help Subjects": the logo banner, the topic list, and for the
// chosen topic its title, its text and its pictures, each topic with its
// own arrangement. A window of its own, centred on the main window; on a
// screen too small for it, it opens smaller and scrolls to the rest.

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace voltaris {

class PictureBox;
class Program;

class frmHelp : public QWidget {
    Q_OBJECT

public:
    explicit frmHelp(Program& program);
    ~frmHelp() override;
    void Load();

    // Click of cmbHelp: the topic at `index` of the list.
    void cmbHelpClick(int index);

    PictureBox* Image1() const { return image1_; }
    QLabel* Label1() const { return label1_; }
    QComboBox* cmbHelp() const { return cmbHelp_; }
    QLabel* lblHelp() const { return lblHelp_; }
    QPlainTextEdit* txtHelp() const { return txtHelp_; }
    PictureBox* img(int i) const { return img_[static_cast<std::size_t>(i)]; }
    QLabel* lbl(int i) const { return lbl_[static_cast<std::size_t>(i)]; }

    int WidthTw() const;
    int HeightTw() const;
    // A control's place in twips, relative to the window.
    double LeftTw(const QWidget* control) const;
    double TopTw(const QWidget* control) const;
    double WidthTw(const QWidget* control) const;
    double HeightTw(const QWidget* control) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ResizeFrmHelpImages();
    void ClearAllImages();
    void HideTestLabels();
    void ShowTestLabels();
    void GetAllStrings();
    void GetIntroText();
    void GetBasicText();
    void GetTestingDevicesText();
    void GetMeterText();
    void GetInteractiveText();
    void GetElectricalText();
    void GetHydraulicText();
    void GetSimulatedFaultText();
    void GetManualFaultText();
    void GetRandomFaultText();
    void GetClearFaultText();
    void GetSWText();

    // The topic's title and text; the text box in twips.
    void ShowTopic(int index, double left, double top, double width, double height);
    // The text box as wide as the window less 1000 and `height` high,
    // centred both ways, the title centred 500 above it.
    void ShowCentredTopic(int index, double height);
    void MoveTitle(double left, double top);
    // Across the middle of the window.
    double CentredLeft(const QWidget* control) const;
    void MoveImage(int i, double left, double top);
    void Place(QWidget* control, double left, double top, double width, double height) const;
    void CentreOnMainWindow();
    // As large as its page, or as the screen has room for, frame and all.
    void FitOnScreen();

    Program& program_;
    QScrollArea* scroller_;
    // What the window shows, in the design's size; the controls lie on it.
    QWidget* page_;
    PictureBox* image1_;
    QLabel* label1_;
    QComboBox* cmbHelp_;
    QLabel* lblHelp_;
    QPlainTextEdit* txtHelp_;
    std::array<PictureBox*, 10> img_{};
    std::array<QLabel*, 3> lbl_{};
    std::array<QString, 12> texts_;
    bool unloaded_ = false;
};

}  // namespace voltaris
