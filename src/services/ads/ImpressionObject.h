#pragma once
// ImpressionObject: the description of one ad impression as an ad network reports it, fourteen
// texts. Nothing in the game fills or reads one yet.

#include <string>

struct ImpressionObject {
    std::string adunit_id;
    std::string adunit_name;
    std::string adunit_format;
    std::string id;
    std::string currency;
    std::string publisher_revenue;
    std::string network_name;
    std::string network_placement_id;
    std::string adgroup_id;
    std::string adgroup_name;
    std::string adgroup_type;
    std::string adgroup_priority;
    std::string country;
    std::string precision;
};
