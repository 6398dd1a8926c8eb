#include "support/TutorialCargo.h"

#include <utility>
#include <vector>

std::string TutorialLogs() {
    std::string s;
    for (auto [x, y] : std::vector<std::pair<const char*, const char*>>{
             {"-0.78", "1.665"}, {"-0.26", "1.665"}, {"0.256", "1.665"}, {"0.78", "1.665"}, {"-0.78", "2.17"}})
        s += std::string("{\"name\":\"Logs\",\"position\":{\"x\":") + x + ",\"y\":" + y +
             ",\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0}};";
    return s;
}

std::string TutorialPlanks() {
    std::string s;
    for (auto [x, z] : std::vector<std::pair<const char*, const char*>>{
             {"-0.52", "1.3"}, {"0.52", "1.3"}, {"-0.52", "-1.3"}, {"0.52", "-1.3"}})
        s += std::string("{\"name\":\"Planks\",\"position\":{\"x\":") + x + ",\"y\":2.475,\"z\":" + z +
             "},\"rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0}};";
    return s;
}
