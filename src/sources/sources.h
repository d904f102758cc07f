#pragma once
// Plant data sources and export targets: the kinds of source, the register
// CONF/DSOURCES.DB with its statements, the in-memory tables gSources and
// gTargets with their edits and change tests, the connection slot every
// source entry owns, the connections of the database sources with their
// table tests and statements, the logins of server sources, and the lists of
// registered sources and targets offered for choosing; the date literals, the
// dated names and the statements that read values from sources.
#include "sources/catalogue_queries.h"
#include "sources/database_connection.h"
#include "sources/date_literals.h"
#include "sources/dated_names.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/historian_connectors.h"
#include "sources/opc_hda.h"
#include "sources/phd_source.h"
#include "sources/pi_api.h"
#include "sources/pi_sdk.h"
#include "sources/quality_filter.h"
#include "sources/query_execution.h"
#include "sources/read_interval.h"
#include "sources/register_file.h"
#include "sources/register_seed.h"
#include "sources/server_login.h"
#include "sources/source_connectors.h"
#include "sources/source_definition_rules.h"
#include "sources/source_kinds.h"
#include "sources/source_list.h"
#include "sources/source_query.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/table_tests.h"
#include "sources/tag_list_queries.h"
#include "sources/target_row.h"
#include "sources/text_source_file.h"
#include "sources/value_queries.h"
#include "sources/value_query_parts.h"
