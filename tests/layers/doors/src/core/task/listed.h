#pragma once
// A header the door lists.
