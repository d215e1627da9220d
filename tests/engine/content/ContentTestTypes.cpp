/*
 * Ties the names used in test documents to members of Probe and Marker: fields are filled and
 * operations called through them. Members that record results, such as pings and total, are not
 * registered, so documents cannot set them.
 */
#include "ContentTestTypes.h"

namespace km::test {

KM_COMPONENT(Probe, "Probe", Field("speed", &Probe::speed), Field("count", &Probe::count),
             Field("label", &Probe::label), Field("flag", &Probe::flag), Field("offset", &Probe::offset),
             Field("tint", &Probe::tint), Field("mode", &Probe::mode), Field("curve", &Probe::curve),
             Field("mask", &Probe::mask), Field("target", &Probe::target), Field("peer", &Probe::peer),
             Field("list", &Probe::list), Field("other", &Probe::other), Field("onClick", &Probe::onClick),
             Op("Ping", &Probe::Ping), Op("Add", &Probe::Add), Op("Say", &Probe::Say));
KM_COMPONENT(Marker, "Marker", Field("id", &Marker::id), Op("Ping", &Marker::Ping));

}  // namespace km::test
