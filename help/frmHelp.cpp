/*
 * Builds the help window's controls on a page held in a scroll area, then on Load fills the topic
 * list and sizes the window to the page or to the screen's room. Choosing a topic hides every
 * picture and test label, reloads all topic texts, and passes the index to one layout method. Each
 * layout method places the text box, title and any pictures in twips through Place, MoveImage and
 * MoveTitle, which convert by the program's scale. The window is registered with the program's
 * window list in Load and reported unloaded once, by whichever of close or destruction comes
 * first.
 */
#include "help/frmHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "app/window_fit.h"
#include "help/help_pictures.h"
#include "help/help_topics.h"

namespace voltaris {
namespace {

// The page's design size in twips; Load converts it with the program's scale, and FitOnScreen may
// make the window smaller than this.
constexpr int kWindowWidth = 9500, kWindowHeight = 7500;
// Shown in the combo's edit box after Load, with no item selected, until a topic is picked.
const char* const kListPrompt = "Select a Topic from the List below";
// Captions for the three lbl labels in index order, placed beside the testing-device pictures by
// ShowTestLabels.
const char* const kTestLabels[3] = {"Voltage Probes", "Amp Probe", "Pressure Transducer"};

}  // namespace

// Every control is parented to page_ rather than to the window, so the scroll area moves them all
// together; sizes and the topic list wait for Load.
frmHelp::frmHelp(Program& program)
    : QWidget(nullptr),
      program_(program),
      scroller_(new QScrollArea(this)),
      page_(new QWidget),
      image1_(new PictureBox(page_, "Image1")),
      label1_(new QLabel(QStringLiteral("Select a Topic from the List Below"), page_)),
      cmbHelp_(new QComboBox(page_)),
      lblHelp_(new QLabel(page_)),
      txtHelp_(new QPlainTextEdit(page_)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Voltaris Help Subjects"));
    setFont(WindowFont());
    // Deleted on close, so the destructor runs soon after closeEvent; unloaded_ keeps the window
    // list from being told twice.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border: a title and a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    page_->setObjectName(QStringLiteral("frmHelpPage"));
    scroller_->setObjectName(QStringLiteral("frmHelpScroll"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // setWidget takes ownership of page_, which was created without a parent.
    scroller_->setWidget(page_);

    // The banner's box gets its size now; ResizeFrmHelpImages in Load renders the logo for that
    // size.
    Place(image1_, 240, 120, 3885, 555);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->adjustSize();
    // Only the left is scaled; the label keeps the natural size adjustSize gave it.
    label1_->move(program_.scale().PxX(6120), 0);
    cmbHelp_->setObjectName(QStringLiteral("cmbHelp"));
    // A drop-down combo: the list to choose from under a box that takes text.
    cmbHelp_->setEditable(true);
    // Typing in the box never adds an entry, so the list holds only the topics and its indices
    // match the topic table.
    cmbHelp_->setInsertPolicy(QComboBox::NoInsert);
    cmbHelp_->move(program_.scale().PxX(5760), program_.scale().PxY(240));
    cmbHelp_->resize(program_.scale().PxX(3255), cmbHelp_->sizeHint().height());
    // activated comes from a user choice, so the setCurrentIndex and edit text set in Load never
    // open a topic.
    connect(cmbHelp_, &QComboBox::activated, this, &frmHelp::cmbHelpClick);

    lblHelp_->setObjectName(QStringLiteral("lblHelp"));
    // The title's "&" is a character, never an access key.
    lblHelp_->setTextFormat(Qt::PlainText);
    lblHelp_->setFont(DesignFont("Times New Roman", 15.75, true));
    // Hidden until the first topic is chosen; cmbHelpClick shows it.
    lblHelp_->hide();

    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setFrameShape(QFrame::NoFrame);
    txtHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextBoxColour(txtHelp_, VbColour(kLightGrey));
    txtHelp_->setTabChangesFocus(true);  // Tab moves on, as from every control
    txtHelp_->setFont(DesignFont("MS Sans Serif", 9.75));
    txtHelp_->hide();

    // One hidden box per help picture, its size the table's width and height times 15 in twips:
    // the station's 72 x 152 becomes 1080 x 2280 before scaling.
    for (int i = 0; i < kHelpPictureCount; ++i) {
        const HelpPictureInfo& info = HelpPictureAt(i);
        auto* picture = new PictureBox(page_, "img");
        picture->setObjectName(QStringLiteral("img(%1)").arg(i));
        // The table's tag is kept as a dynamic property named Tag.
        picture->setProperty("Tag", QString::fromLatin1(info.tag));
        picture->resize(program_.scale().PxX(info.width * 15), program_.scale().PxY(info.height * 15));
        picture->hide();
        img_[static_cast<std::size_t>(i)] = picture;
    }
    // The labels start hidden and unplaced; ShowTestLabels moves them each time the
    // testing-devices topic is shown.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(kTestLabels[i]), page_);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        l->adjustSize();
        l->hide();
        lbl_[static_cast<std::size_t>(i)] = l;
    }
}

// If the window was closed, closeEvent has already told the window list; otherwise this is the
// only notice.
frmHelp::~frmHelp() {
    if (!unloaded_) program_.windows.WindowUnloaded(this);
}

// The page is fixed at the design size first, since FitOnScreen bounds the window by it.
void frmHelp::Load() {
    page_->setFixedSize(program_.scale().PxX(kWindowWidth), program_.scale().PxY(kWindowHeight));
    FitOnScreen();
    // A desktop's frame comes after the window is shown: placed again then.
    PlaceAgainWhenTheFrameChanges(this, [this] {
        FitOnScreen();
        CentreOnMainWindow();
    });
    // The render functions take each box's current size and the window's device pixel ratio, so
    // the boxes must be sized before this.
    ResizeFrmHelpImages();
    for (const HelpTopic& topic : HelpTopics()) cmbHelp_->addItem(QStr(topic.entry));
    // With no item selected, the edit box can show the prompt instead of the first topic.
    cmbHelp_->setCurrentIndex(-1);
    cmbHelp_->setEditText(QString::fromLatin1(kListPrompt));
    program_.windows.WindowLoaded(this);
    show();
}

// The scroll area always fills the window, so a window smaller than the page scrolls to the rest;
// each resize also re-centres it.
void frmHelp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroller_->setGeometry(rect());
    CentreOnMainWindow();
}

// boundedTo takes the smaller width and the smaller height separately: a 1000 x 800 pixel page
// with room for 1200 x 600 gives 1000 x 600.
void frmHelp::FitOnScreen() { setFixedSize(page_->size().boundedTo(RoomOnScreen(this))); }

void frmHelp::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A refused close leaves the window registered; the flag keeps a second close from reporting
    // again.
    if (!event->isAccepted() || unloaded_) return;
    unloaded_ = true;
    program_.windows.WindowUnloaded(this);
}

// Frame centred on frame: a main window at x 100 and 1000 wide with help 600 wide gives x 100 +
// 200 = 300; MoveOnScreen then keeps it visible. With no main window it stays where it is.
void frmHelp::CentreOnMainWindow() {
    const frmMain* m = program_.mainWindow();
    if (!m) return;
    const QRect main = m->frameGeometry();
    const QRect help = frameGeometry();
    move(main.x() + (main.width() - help.width()) / 2, main.y() + (main.height() - help.height()) / 2);
    MoveOnScreen(this);
}

// Every picture is painted stretched to its own size.
void frmHelp::ResizeFrmHelpImages() {
    // Each render function holds its box's size by value, so it renders for the size at this call,
    // not a later one.
    const qreal dpr = devicePixelRatioF();
    const QSize banner = image1_->size();
    image1_->SetPicture(Picture([banner](qreal ratio) { return RenderLogoBanner(banner, ratio); }, dpr));
    const TwipScale scale = program_.scale();
    for (int i = 0; i < kHelpPictureCount; ++i) {
        const QSize size = img(i)->size();
        img(i)->SetPicture(
            Picture([i, size, scale](qreal ratio) { return RenderHelpPicture(i, size, scale, ratio); }, dpr));
    }
}

void frmHelp::ClearAllImages() {
    // Only hides; positions stay until a topic's MoveImage moves and shows the picture again.
    for (PictureBox* picture : img_) picture->hide();
}

void frmHelp::HideTestLabels() {
    for (QLabel* l : lbl_) l->hide();
}

void frmHelp::ShowTestLabels() {
    const double places[3][2] = {{3120, 1680}, {4380, 1080}, {5280, 1680}};
    for (int i = 0; i < 3; ++i) {
        lbl(i)->move(program_.scale().PxX(places[i][0]), program_.scale().PxY(places[i][1]));
        lbl(i)->show();
    }
}

// All texts are reloaded on every topic choice; texts_ is indexed like the topic table.
void frmHelp::GetAllStrings() {
    for (int i = 0; i < kHelpTopicCount; ++i) texts_[static_cast<std::size_t>(i)] = QStr(HelpTopicText(i));
}

void frmHelp::cmbHelpClick(int index) {
    // Ignores any index outside the topic table, such as -1.
    if (index < 0 || index >= kHelpTopicCount) return;
    ClearAllImages();
    HideTestLabels();
    GetAllStrings();
    // Indices 0 to 10 each have a layout; any other index that passes the guard takes the
    // assistant layout.
    switch (index) {
        case 0: GetIntroText(); break;
        case 1: GetBasicText(); break;
        case 2: GetTestingDevicesText(); break;
        case 3: GetMeterText(); break;
        case 4: GetInteractiveText(); break;
        case 5: GetElectricalText(); break;
        case 6: GetHydraulicText(); break;
        case 7: GetSimulatedFaultText(); break;
        case 8: GetManualFaultText(); break;
        case 9: GetRandomFaultText(); break;
        case 10: GetClearFaultText(); break;
        default: GetSWText(); break;
    }
    // Shown only after the layout so the title and text first appear in their new place.
    lblHelp_->show();
    txtHelp_->show();
    txtHelp_->setReadOnly(true);
}

// --- The topics ------------------------------------------------------------------------

void frmHelp::GetIntroText() { ShowCentredTopic(0, 3000); }

// Station and shifter pictures on the left, the text to their right and the title above it.
void frmHelp::GetBasicText() {
    MoveImage(0, 1560, 1200);
    MoveImage(1, 120, 3600);
    ShowTopic(1, 4320, 1080, 4750, 4800);
    MoveTitle(4680, 600);
}

// The three device pictures in a row with their captions, the text below them.
void frmHelp::GetTestingDevicesText() {
    MoveImage(2, 3360, 1920);
    MoveImage(3, 4560, 1320);
    MoveImage(4, 5760, 1920);
    ShowTestLabels();
    ShowTopic(2, 960, 2520, 7335, 3500);
    MoveTitle(3480, 720);
}

void frmHelp::GetMeterText() {
    MoveImage(5, 6960, 2200);
    ShowTopic(3, 240, 2200, 6495, 4455);
    MoveTitle(2280, 1720);
}

void frmHelp::GetInteractiveText() { ShowCentredTopic(4, 2500); }

void frmHelp::GetElectricalText() {
    MoveImage(6, 5160, 840);
    ShowTopic(5, 120, 1320, 4935, 5535);
    MoveTitle(960, 840);
}

void frmHelp::GetHydraulicText() {
    MoveImage(7, 4200, 1320);
    ShowTopic(6, 120, 1320, 3975, 3705);
    MoveTitle(480, 840);
}

void frmHelp::GetSimulatedFaultText() { ShowCentredTopic(7, 2500); }

void frmHelp::GetManualFaultText() { ShowCentredTopic(8, 2500); }

// The answer list stands beside the text, level with its top.
void frmHelp::GetRandomFaultText() {
    ShowTopic(9, 30, 1500, 4575, 5400);
    // Placed after ShowTopic because its place is read back from the text box: text at left 30 and
    // 4575 wide puts the list at about 4635.
    MoveImage(8, LeftTw(txtHelp_) + WidthTw(txtHelp_) + 30, TopTw(txtHelp_));
    // Centred across the page, 400 twips above the text box.
    MoveTitle(CentredLeft(lblHelp_), TopTw(txtHelp_) - 400);
}

void frmHelp::GetClearFaultText() { ShowCentredTopic(10, 1500); }

// The assistant panel across the bottom, the text as wide as it right above.
void frmHelp::GetSWText() {
    // The panel is placed first because the text takes its left, width and top from it: with the
    // panel at 5280 and a height of 4200, the text's top is 5280 - 45 - 4200 = 1035.
    MoveImage(9, CentredLeft(img(9)), 5280);
    const double width = WidthTw(img(9));
    const double height = 4200;
    ShowTopic(11, CentredLeft(img(9)), TopTw(img(9)) - 45 - height, width, height);
    MoveTitle(CentredLeft(lblHelp_), TopTw(txtHelp_) - 350);
}

// index picks both the text in texts_ and the title in the topic table, so the two must share an
// order; the title is resized for its new text.
void frmHelp::ShowTopic(int index, double left, double top, double width, double height) {
    Place(txtHelp_, left, top, width, height);
    txtHelp_->setPlainText(texts_[static_cast<std::size_t>(index)]);
    lblHelp_->setText(QStr(HelpTopics()[static_cast<std::size_t>(index)].title));
    lblHelp_->adjustSize();
}

void frmHelp::ShowCentredTopic(int index, double height) {
    // A page 9500 x 7500 twips with height 3000 gives a box 8500 wide at left 500, top 2250.
    const double width = WidthTw() - 1000;
    ShowTopic(index, (WidthTw() - width) / 2, (HeightTw() - height) / 2, width, height);
    MoveTitle(CentredLeft(lblHelp_), TopTw(txtHelp_) - 500);
}

void frmHelp::MoveTitle(double left, double top) {
    lblHelp_->move(program_.scale().PxX(left), program_.scale().PxY(top));
}

// Centred against the page's width rounded to whole twips, not the visible window's.
double frmHelp::CentredLeft(const QWidget* control) const { return (WidthTw() - WidthTw(control)) / 2; }

// Pictures a topic does not move stay hidden from ClearAllImages.
void frmHelp::MoveImage(int i, double left, double top) {
    img(i)->move(program_.scale().PxX(left), program_.scale().PxY(top));
    img(i)->show();
}

// Each edge is converted on its own from twips to pixels.
void frmHelp::Place(QWidget* control, double left, double top, double width, double height) const {
    const TwipScale& tw = program_.scale();
    control->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
}

// The page's size, not the window's, so layouts keep the design size when the window is narrowed
// to fit the screen.
int frmHelp::WidthTw() const { return TwipScale::Round(program_.scale().TwX(page_->width())); }
int frmHelp::HeightTw() const { return TwipScale::Round(program_.scale().TwY(page_->height())); }
// Positions are relative to page_, the controls' parent.
double frmHelp::LeftTw(const QWidget* control) const { return program_.scale().TwX(control->x()); }
double frmHelp::TopTw(const QWidget* control) const { return program_.scale().TwY(control->y()); }
double frmHelp::WidthTw(const QWidget* control) const { return program_.scale().TwX(control->width()); }
double frmHelp::HeightTw(const QWidget* control) const { return program_.scale().TwY(control->height()); }

}  // namespace voltaris
