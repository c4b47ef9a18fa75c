#include "Settings/AliasesPaneModel.hpp"

namespace velto {

AliasesPaneModel::AliasesPaneModel(VeltoSettings& settings)
    : settings_(settings), aliases_(settings.urlAliases) {}

std::vector<std::string> AliasesPaneModel::warnings() const {
    return ListEditor<URLAlias>::warnings(URLAlias::problems(settings_.urlAliases()));
}

} // namespace velto
