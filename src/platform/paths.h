#pragma once
// Where the program's files live.
#include <QString>

namespace platform {

// The executable's folder with a trailing "/".
QString appPath();

// <AppPath>/data when it exists or can be made there, else the user's data
// location (made when missing). The environment variable VELTRANO_DATA_DIR,
// when set, names the folder instead (tests, a second data set).
QString dataFolder();

}  // namespace platform
