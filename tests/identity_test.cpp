// What the desktop is told about the program: its name, version, desktop
// entry and window icon.

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>

#include <gtest/gtest.h>

#include "app/identity.h"

namespace voltaris {
namespace {

TEST(IdentityTest, TheApplicationCarriesTheNameVersionDesktopEntryAndIconTheInstallDelivers) {
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    SetApplicationIdentity();
    SetDesktopIdentity();
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Voltaris");
    EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), VOLTARIS_VERSION);
    EXPECT_EQ(std::string(ProgramVersion()), VOLTARIS_VERSION);
    // The installed desktop entry is "<this>.desktop".
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "example.orvane.Voltaris");

    // The icon is the compiled-in drawing at any size: the yellow bolt
    // crosses the middle of the grey gear.
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 48, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.width(), size);
        const QColor middle = image.pixelColor(size / 2, size / 2);
        EXPECT_GT(middle.red(), 200) << size;
        EXPECT_GT(middle.green(), 150) << size;
        EXPECT_LT(middle.blue(), 100) << size;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corners are clear";
    }
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}

}  // namespace
}  // namespace voltaris
