#include "app/startercatalogue.h"

#include "platform/database.h"

namespace app {

void insertStarterCatalogue(platform::Database&) {}

}  // namespace app
