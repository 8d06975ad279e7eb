#pragma once
// Opening the maker's web site and starting the calculator: always a fixed
// program or a URL handed to the desktop, never a shell. Failures are silent,
// as the commands that use them report nothing.
#include <QString>

namespace platform {

// The maker's web site, used by every link of the frame and the welcome tip.
inline const QString kMakerWebAddress = QStringLiteral("http://www.torvik-cable.cn/");

void openWebSite(const QString& url = kMakerWebAddress);

// Starts "calc.exe" from the program folder when it is there, else the first
// desktop calculator found on the path. Returns whether one was started.
bool startCalculator(const QString& appPath);

}  // namespace platform
