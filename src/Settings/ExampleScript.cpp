#include "Settings/ExampleScript.hpp"

#include "App/VeltoController.hpp"
#include "Base/WeakPtr.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Platform/Platform.hpp"

namespace velto::ExampleScript {

const std::string& text() {
    static const std::string script = "#!/bin/bash\n"
                                      "# velto.name: Hello Velto\n"
                                      "# velto.keyword: hello\n"
                                      "# velto.icon: 👋\n"
                                      "# velto.description: Says hello, or echoes what you pass it\n"
                                      "# velto.argument: optional\n"
                                      "\n"
                                      "# Any executable file in this folder becomes a Velto command. The\n"
                                      "# `velto.` comments above are all optional — without them, the file\n"
                                      "# name becomes the command's name. Typing the keyword, a space, then\n"
                                      "# text passes the text as $1. Whatever the script prints comes back\n"
                                      "# as a notification when it finishes. Add `# velto.confirm: true`\n"
                                      "# to be asked before it runs.\n"
                                      "\n"
                                      "if [[ -n \"$1\" ]]; then\n"
                                      "    echo \"Hello, $1!\"\n"
                                      "else\n"
                                      "    echo \"Hello from Velto!\"\n"
                                      "fi\n";
    return script;
}

std::string path() {
    return ScriptsIndex::directory() + "/" + fileName;
}

void add(VeltoController& controller) {
    auto& files = platform().fileSystem();
    const std::string target = path();
    if (!files.attributes(target).exists) {
        files.createDirectories(ScriptsIndex::directory());
        files.writeFileAtomically(target, text());
        files.setPermissions(target, 0755);
    }
    platform().workspace().revealFiles({target});
    controller.scripts().rescan([&controller] { controller.refresh(); });
}

} // namespace velto::ExampleScript
