// Jet's functions on the server. Each mirrors its rule in jetfunctions.cpp;
// the server's types pick the definition, so a function Jet calls with a
// number, a text or a date has one definition per kind where the kinds
// differ, and the others read their value as Jet's text (jet_text). Simple
// ones are plain SQL, which the server folds into the statement.
#include "database/postgres/postgresdialect.h"

namespace postgresengine {
namespace {

// Run by open() as one multi-statement text when a book is created, inside the transaction it
// begins after citext is added. Each statement is create or replace, so a second run replaces the
// definitions instead of failing. The script calls pg_catalog.round where the server's own
// rounding is meant, because the book's schema, which holds Jet's round defined below, comes first
// on the search path. Worked: jet_text(0.30000000000000004) falls to the last branch,
// floor(log(0.3)) is -1, so it rounds to 15 decimals and trim_scale leaves '0.3'. jet_bankers(2.5)
// gives 2, jet_bankers(3.5) gives 4 and jet_bankers(-2.5) gives -2.
const char* const kDefinitions = R"sql(
-- The text Jet makes of a value where a text is wanted: a whole number
-- without a trailing ".0", at most fifteen significant digits.
create or replace function jet_text(text) returns text language sql immutable as $$ select coalesce($1, '') $$;
create or replace function jet_text(double precision) returns text language sql immutable as $$
  select case when $1 is null then ''
              when $1 = 0 then '0'
              when $1 = trunc($1) and abs($1) < 1e15 then trunc($1)::bigint::text
              else trim_scale(pg_catalog.round($1::numeric, 14 - floor(log(abs($1::numeric)))::int))::text end $$;
create or replace function jet_text(timestamp) returns text language sql immutable as $$
  select coalesce(to_char($1, 'YYYY-MM-DD HH24:MI:SS'), '') $$;
create or replace function jet_text(boolean) returns text language sql immutable as $$
  select case when $1 is null then '' when $1 then '1' else '0' end $$;

-- Halves to the even neighbour (CInt, CLng, Round, the operands of Mod and \).
create or replace function jet_bankers(double precision) returns double precision language sql immutable as $$
  select case when $1 - floor($1) = 0.5 then
                case when floor($1)::numeric % 2 = 0 then floor($1) else floor($1) + 1 end
              else pg_catalog.round($1) end $$;
create or replace function jet_whole(x double precision, low double precision, high double precision) returns bigint
language plpgsql immutable as $$
begin
  if x is null then return null; end if;
  if not (jet_bankers(x) between low and high) then raise exception '溢出'; end if;
  return jet_bankers(x)::bigint;
end $$;

-- A number, or a text holding one; anything else is Jet's type mismatch.
create or replace function jet_number(text) returns double precision language plpgsql immutable as $$
begin
  if $1 is null then return null; end if;
  return trim($1)::double precision;
exception when invalid_text_representation then
  raise exception '数据类型不匹配';
end $$;

-- A date as Jet reads one: the stored form, a date alone, month/day/year.
create or replace function jet_moment(text) returns timestamp language plpgsql immutable as $$
declare m text[];
begin
  if $1 is null then return null; end if;
  m := regexp_match($1, '^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$');
  if m is not null then
    return make_timestamp(m[3]::int, m[1]::int, m[2]::int, coalesce(m[4], '0')::int, coalesce(m[5], '0')::int,
                          coalesce(m[6], '0')::int);
  end if;
  m := regexp_match($1, '^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$');
  if m is not null then
    return make_timestamp(m[1]::int, m[2]::int, m[3]::int, coalesce(m[4], '0')::int, coalesce(m[5], '0')::int,
                          coalesce(m[6], '0')::int);
  end if;
  raise exception '数据类型不匹配';
exception when datetime_field_overflow or invalid_datetime_format then
  raise exception '数据类型不匹配';
end $$;

-- ---------------------------------------------------------------- operators

-- a & b: texts joined, Null taken as empty; Null only when both are.
create or replace function jet_concat(text, text) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;
create or replace function jet_concat(double precision, text) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;
create or replace function jet_concat(text, double precision) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;
create or replace function jet_concat(double precision, double precision) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;
create or replace function jet_concat(timestamp, text) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;
create or replace function jet_concat(text, timestamp) returns text language sql immutable as $$
  select case when $1 is null and $2 is null then null else jet_text($1) || jet_text($2) end $$;

-- a + b: numbers added, two texts joined, a text holding a number counted as
-- the number, a date plus a number that many days later.
-- Whole numbers stay whole numbers of their kind (a counter in a recursive
-- query keeps its type).
create or replace function jet_add(integer, integer) returns integer language sql immutable as $$ select $1 + $2 $$;
create or replace function jet_add(bigint, bigint) returns bigint language sql immutable as $$ select $1 + $2 $$;
create or replace function jet_add(double precision, double precision) returns double precision language sql immutable as $$
  select $1 + $2 $$;
create or replace function jet_add(text, text) returns text language sql immutable as $$ select $1 || $2 $$;
create or replace function jet_add(timestamp, double precision) returns timestamp language sql immutable as $$
  select $1 + make_interval(secs => pg_catalog.round($2 * 86400)) $$;
create or replace function jet_add(text, double precision) returns text language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  begin
    return jet_text(trim($1)::double precision + $2);
  exception when invalid_text_representation then
    return jet_text(jet_add(jet_moment($1), $2));
  end;
end $$;

-- Mod and \ round their operands to whole numbers first (halves to even).
create or replace function jet_mod(double precision, double precision) returns bigint language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if jet_bankers($2) = 0 then raise exception '除数为零'; end if;
  return jet_bankers($1)::bigint % jet_bankers($2)::bigint;
end $$;
create or replace function jet_intdiv(double precision, double precision) returns bigint language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if jet_bankers($2) = 0 then raise exception '除数为零'; end if;
  return jet_bankers($1)::bigint / jet_bankers($2)::bigint;
end $$;

-- ---------------------------------------------------------------- choices

-- IIf(condition, then, else): a Null or zero condition takes the else part.
create or replace function iif(boolean, anycompatible, anycompatible) returns anycompatible language sql immutable as $$
  select case when $1 then $2 else $3 end $$;
create or replace function iif(double precision, anycompatible, anycompatible) returns anycompatible language sql immutable as $$
  select case when $1 <> 0 then $2 else $3 end $$;

-- Nz(value[, instead]): Null becomes the second value, or an empty text (a
-- number's place reads that as 0).
create or replace function nz(anycompatible, anycompatible) returns anycompatible language sql immutable as $$
  select coalesce($1, $2) $$;
create or replace function nz(text, double precision) returns text language sql immutable as $$
  select coalesce($1, jet_text($2)) $$;
create or replace function nz(text) returns text language sql immutable as $$ select coalesce($1, '') $$;
create or replace function nz(double precision) returns double precision language sql immutable as $$ select coalesce($1, 0) $$;

create or replace function jet_isnull(text) returns bigint language sql immutable as $$ select case when $1 is null then 1 else 0 end $$;
create or replace function jet_isnull(double precision) returns bigint language sql immutable as $$ select case when $1 is null then 1 else 0 end $$;
create or replace function jet_isnull(timestamp) returns bigint language sql immutable as $$ select case when $1 is null then 1 else 0 end $$;
create or replace function jet_isnull(boolean) returns bigint language sql immutable as $$ select case when $1 is null then 1 else 0 end $$;

create or replace function switch(boolean, anycompatible) returns anycompatible language sql immutable as $$
  select case when $1 then $2 end $$;
create or replace function switch(boolean, anycompatible, boolean, anycompatible) returns anycompatible language sql immutable as $$
  select case when $1 then $2 when $3 then $4 end $$;
create or replace function switch(boolean, anycompatible, boolean, anycompatible, boolean, anycompatible) returns anycompatible
language sql immutable as $$ select case when $1 then $2 when $3 then $4 when $5 then $6 end $$;

create or replace function choose(double precision, variadic anycompatiblearray) returns anycompatible language sql immutable as $$
  select $2[jet_bankers($1)::int] $$;

-- ---------------------------------------------------------------- texts

create or replace function mid(text, double precision, double precision default null) returns text language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if jet_whole($2, -2147483648, 2147483647) < 1 then raise exception '无效的过程调用或参数'; end if;
  if $3 is null then return substr($1, jet_whole($2, 1, 2147483647)::int); end if;
  if jet_whole($3, -2147483648, 2147483647) < 0 then raise exception '无效的过程调用或参数'; end if;
  return substr($1, jet_whole($2, 1, 2147483647)::int, jet_whole($3, 0, 2147483647)::int);
end $$;
create or replace function mid(double precision, double precision, double precision default null) returns text
language sql immutable as $$ select mid(jet_text($1), $2, $3) $$;
create or replace function jet_left(text, double precision) returns text language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if jet_whole($2, -2147483648, 2147483647) < 0 then raise exception '无效的过程调用或参数'; end if;
  return left($1, jet_whole($2, 0, 2147483647)::int);
end $$;
create or replace function jet_right(text, double precision) returns text language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if jet_whole($2, -2147483648, 2147483647) < 0 then raise exception '无效的过程调用或参数'; end if;
  return right($1, jet_whole($2, 0, 2147483647)::int);
end $$;
create or replace function len(text) returns bigint language sql immutable as $$ select length($1)::bigint $$;
create or replace function len(double precision) returns bigint language sql immutable as $$ select length(jet_text($1))::bigint $$;
create or replace function ucase(text) returns text language sql immutable as $$ select upper($1) $$;
create or replace function lcase(text) returns text language sql immutable as $$ select lower($1) $$;

-- InStr([start,] text, sought[, compare]): without regard to case unless compare is 0.
create or replace function instr(start double precision, t text, sought text, compare double precision default 1) returns bigint
language plpgsql immutable as $$
declare s bigint; found int;
begin
  if start is null or t is null or sought is null then return null; end if;
  s := jet_whole(start, -2147483648, 2147483647);
  if s < 1 then raise exception '无效的过程调用或参数'; end if;
  if s > length(t) then return 0; end if;
  if sought = '' then return s; end if;
  if compare = 0 then found := position(sought in substr(t, s::int));
  else found := position(lower(sought) in lower(substr(t, s::int))); end if;
  return case when found = 0 then 0 else found + s - 1 end;
end $$;
create or replace function instr(text, text) returns bigint language sql immutable as $$ select instr(1, $1, $2) $$;

create or replace function strcomp(text, text, double precision default 1) returns bigint language sql immutable as $$
  select case when $1 is null or $2 is null then null
              when $3 = 0 then sign(case when $1 < $2 collate "C" then -1 when $1 > $2 collate "C" then 1 else 0 end)
              else sign(case when lower($1) < lower($2) collate "C" then -1 when lower($1) > lower($2) collate "C" then 1 else 0 end)
         end::bigint $$;
create or replace function space(double precision) returns text language sql immutable as $$
  select repeat(' ', jet_whole($1, 0, 2147483647)::int) $$;
create or replace function string(double precision, text) returns text language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if $2 = '' then raise exception '无效的过程调用或参数'; end if;
  return repeat(left($2, 1), jet_whole($1, 0, 2147483647)::int);
end $$;
create or replace function jet_asc(text) returns bigint language plpgsql immutable as $$
begin
  if $1 is null then return null; end if;
  if $1 = '' then raise exception '无效的过程调用或参数'; end if;
  return ascii($1);
end $$;

-- ---------------------------------------------------------------- conversions

create or replace function cstr(text) returns text language sql immutable as $$ select $1 $$;
create or replace function cstr(double precision) returns text language sql immutable as $$
  select case when $1 is null then null else jet_text($1) end $$;
create or replace function cstr(timestamp) returns text language sql immutable as $$
  select case when $1 is null then null else jet_text($1) end $$;
-- Str: a number's text with room for its sign.
create or replace function str(double precision) returns text language sql immutable as $$
  select case when $1 is null then null when $1 >= 0 then ' ' || jet_text($1) else jet_text($1) end $$;
-- Val: the number a text starts with, blanks anywhere ignored; 0 when none.
create or replace function val(text) returns double precision language sql immutable as $$
  select case when $1 is null then null
              else coalesce((regexp_match(regexp_replace($1, '[ \t\r\n]', '', 'g'),
                                          '^[+-]?(\d+\.?\d*|\.\d+)([Ee][+-]?\d+)?'))[1]::double precision, 0)
         end $$;
create or replace function val(double precision) returns double precision language sql immutable as $$ select $1 $$;
create or replace function cint(double precision) returns bigint language sql immutable as $$ select jet_whole($1, -32768, 32767) $$;
create or replace function cint(text) returns bigint language sql immutable as $$ select cint(jet_number($1)) $$;
create or replace function clng(double precision) returns bigint language sql immutable as $$
  select jet_whole($1, -2147483648, 2147483647) $$;
create or replace function clng(text) returns bigint language sql immutable as $$ select clng(jet_number($1)) $$;
create or replace function cdbl(double precision) returns double precision language sql immutable as $$ select $1 $$;
create or replace function cdbl(text) returns double precision language sql immutable as $$ select jet_number($1) $$;
-- Currency keeps four decimals, rounded to the even one.
create or replace function ccur(double precision) returns double precision language sql immutable as $$
  select jet_bankers($1 * 10000) / 10000 $$;
create or replace function cdate(text) returns timestamp language sql immutable as $$ select jet_moment($1) $$;
create or replace function cdate(timestamp) returns timestamp language sql immutable as $$ select $1 $$;

-- ---------------------------------------------------------------- numbers

-- Int rounds down, Fix towards zero: they differ on negatives.
create or replace function jet_int(double precision) returns double precision language sql immutable as $$ select floor($1) $$;
create or replace function fix(double precision) returns double precision language sql immutable as $$ select trunc($1) $$;
create or replace function sgn(double precision) returns bigint language sql immutable as $$ select sign($1)::bigint $$;
create or replace function sqr(double precision) returns double precision language plpgsql immutable as $$
begin
  if $1 < 0 then raise exception '无效的过程调用或参数'; end if;
  return sqrt($1);
end $$;
create or replace function round(double precision, double precision default 0) returns double precision language plpgsql immutable as $$
begin
  if $1 is null or $2 is null then return null; end if;
  if $2 < 0 then raise exception '无效的过程调用或参数'; end if;
  return jet_bankers($1 * 10 ^ jet_bankers($2)) / 10 ^ jet_bankers($2);
end $$;
create or replace function round(numeric) returns double precision language sql immutable as $$ select round($1::double precision, 0) $$;
create or replace function round(numeric, integer) returns double precision language sql immutable as $$
  select round($1::double precision, $2::double precision) $$;

-- ---------------------------------------------------------------- dates

create or replace function jet_date() returns timestamp language sql stable as $$ select date_trunc('day', localtimestamp(0)) $$;
create or replace function jet_now() returns timestamp language sql stable as $$ select localtimestamp(0) $$;
create or replace function year(timestamp) returns bigint language sql immutable as $$ select extract(year from $1)::bigint $$;
create or replace function year(text) returns bigint language sql immutable as $$ select year(jet_moment($1)) $$;
create or replace function month(timestamp) returns bigint language sql immutable as $$ select extract(month from $1)::bigint $$;
create or replace function month(text) returns bigint language sql immutable as $$ select month(jet_moment($1)) $$;
create or replace function day(timestamp) returns bigint language sql immutable as $$ select extract(day from $1)::bigint $$;
create or replace function day(text) returns bigint language sql immutable as $$ select day(jet_moment($1)) $$;
create or replace function hour(timestamp) returns bigint language sql immutable as $$ select extract(hour from $1)::bigint $$;
create or replace function hour(text) returns bigint language sql immutable as $$ select hour(jet_moment($1)) $$;
create or replace function minute(timestamp) returns bigint language sql immutable as $$ select extract(minute from $1)::bigint $$;
create or replace function minute(text) returns bigint language sql immutable as $$ select minute(jet_moment($1)) $$;
create or replace function second(timestamp) returns bigint language sql immutable as $$ select floor(extract(second from $1))::bigint $$;
create or replace function second(text) returns bigint language sql immutable as $$ select second(jet_moment($1)) $$;

-- 1 = Sunday … 7 = Saturday, counted from the first day of the week given.
create or replace function weekday(timestamp, double precision default 1) returns bigint language sql immutable as $$
  select ((extract(dow from $1)::int + 1 - (case when $2 between 1 and 7 then $2::int else 1 end) + 7) % 7 + 1)::bigint $$;
create or replace function weekday(text, double precision default 1) returns bigint language sql immutable as $$
  select weekday(jet_moment($1), $2) $$;

-- Adding months keeps the day where the month has it and takes the month's
-- last day where it has not.
create or replace function dateadd(unit text, n double precision, at timestamp) returns timestamp language plpgsql immutable as $$
declare k int;
begin
  if unit is null or n is null or at is null then return null; end if;
  k := jet_whole(n, -2147483648, 2147483647);
  case lower(trim(unit))
    when 'yyyy' then return at + make_interval(years => k);
    when 'q' then return at + make_interval(months => 3 * k);
    when 'm' then return at + make_interval(months => k);
    when 'y', 'd', 'w' then return at + make_interval(days => k);
    when 'ww' then return at + make_interval(weeks => k);
    when 'h' then return at + make_interval(hours => k);
    when 'n' then return at + make_interval(mins => k);
    when 's' then return at + make_interval(secs => k);
    else raise exception '无效的过程调用或参数';
  end case;
end $$;
create or replace function dateadd(text, double precision, text) returns timestamp language sql immutable as $$
  select dateadd($1, $2, jet_moment($3)) $$;

-- DateDiff counts the boundaries crossed: one day from 23:00 to 01:00 the next.
create or replace function datediff(unit text, f timestamp, t timestamp, firstday double precision default 1) returns bigint
language plpgsql immutable as $$
begin
  if unit is null or f is null or t is null then return null; end if;
  case lower(trim(unit))
    when 'yyyy' then return extract(year from t) - extract(year from f);
    when 'q' then return div((extract(year from t) * 12 + extract(month from t) - 1)::int, 3)
                       - div((extract(year from f) * 12 + extract(month from f) - 1)::int, 3);
    when 'm' then return (extract(year from t) * 12 + extract(month from t)) - (extract(year from f) * 12 + extract(month from f));
    when 'y', 'd' then return t::date - f::date;
    when 'w' then return (t::date - f::date) / 7;
    when 'ww' then return ((t::date - weekday(t, firstday)::int + 1) - (f::date - weekday(f, firstday)::int + 1)) / 7;
    when 'h' then return floor(extract(epoch from t) / 3600) - floor(extract(epoch from f) / 3600);
    when 'n' then return floor(extract(epoch from t) / 60) - floor(extract(epoch from f) / 60);
    when 's' then return extract(epoch from t)::bigint - extract(epoch from f)::bigint;
    else raise exception '无效的过程调用或参数';
  end case;
end $$;
create or replace function datediff(text, text, text, double precision default 1) returns bigint language sql immutable as $$
  select datediff($1, jet_moment($2), jet_moment($3), $4) $$;

create or replace function datepart(unit text, at timestamp, firstday double precision default 1) returns bigint
language plpgsql immutable as $$
declare jan1 date;
begin
  if unit is null or at is null then return null; end if;
  case lower(trim(unit))
    when 'yyyy' then return extract(year from at);
    when 'q' then return extract(quarter from at);
    when 'm' then return extract(month from at);
    when 'y' then return extract(doy from at);
    when 'd' then return extract(day from at);
    when 'w' then return weekday(at, firstday);
    when 'ww' then
      jan1 := make_date(extract(year from at)::int, 1, 1);
      return ((at::date - weekday(at, firstday)::int + 1) - (jan1 - weekday(jan1, firstday)::int + 1)) / 7 + 1;
    when 'h' then return extract(hour from at);
    when 'n' then return extract(minute from at);
    when 's' then return floor(extract(second from at));
    else raise exception '无效的过程调用或参数';
  end case;
end $$;
create or replace function datepart(text, text, double precision default 1) returns bigint language sql immutable as $$
  select datepart($1, jet_moment($2), $3) $$;

-- Months and days beyond their range carry over; two-digit years below 30
-- are this century's.
create or replace function dateserial(double precision, double precision, double precision) returns timestamp
language sql immutable as $$
  select make_date((case when $1 >= 0 and $1 < 30 then $1 + 2000 when $1 >= 30 and $1 < 100 then $1 + 1900 else $1 end)::int, 1, 1)
         + make_interval(months => jet_whole($2, -2147483648, 2147483647)::int - 1)
         + make_interval(days => jet_whole($3, -2147483648, 2147483647)::int - 1) $$;
create or replace function datevalue(timestamp) returns timestamp language sql immutable as $$ select date_trunc('day', $1) $$;
create or replace function datevalue(text) returns timestamp language sql immutable as $$ select date_trunc('day', jet_moment($1)) $$;

-- ---------------------------------------------------------------- Format

create or replace function jet_pad(v double precision, width int) returns text language sql immutable as $$
  select case when length(v::bigint::text) >= width then v::bigint::text else lpad(v::bigint::text, width, '0') end $$;

-- yyyy yy m mm d dd h hh n nn s ss, where m and mm right after an hour are
-- minutes; anything else is copied.
create or replace function jet_format_date(at timestamp, f text) returns text language plpgsql immutable as $$
declare
  pattern text := case lower(trim(f)) when 'general date' then '' when 'short date' then 'yyyy-mm-dd'
                  when 'medium date' then 'yyyy-mm-dd' when 'long date' then 'yyyy年m月d日' when 'short time' then 'hh:nn'
                  when 'medium time' then 'hh:nn' when 'long time' then 'hh:nn:ss' else f end;
  out text := '';
  i int := 1;
  c text;
  run int;
  after_hour boolean := false;
begin
  if pattern = '' then
    pattern := case when at = date_trunc('day', at) then 'yyyy-mm-dd' else 'yyyy-mm-dd hh:nn:ss' end;
  end if;
  while i <= length(pattern) loop
    c := lower(substr(pattern, i, 1));
    run := 1;
    while i + run <= length(pattern) and lower(substr(pattern, i + run, 1)) = c loop run := run + 1; end loop;
    out := out || case
      when c = 'y' and run >= 4 then jet_pad(extract(year from at), 4)
      when c = 'y' then jet_pad(extract(year from at)::int % 100, 2)
      when c = 'm' and after_hour then jet_pad(extract(minute from at), least(run, 2))
      when c = 'm' then jet_pad(extract(month from at), least(run, 2))
      when c = 'd' then jet_pad(extract(day from at), least(run, 2))
      when c = 'h' then jet_pad(extract(hour from at), least(run, 2))
      when c = 'n' then jet_pad(extract(minute from at), least(run, 2))
      when c = 's' then jet_pad(floor(extract(second from at)), least(run, 2))
      else substr(pattern, i, run) end;
    if c ~ '[[:alpha:]]' then after_hour := c = 'h'; end if;
    i := i + run;
  end loop;
  return out;
end $$;

-- One section of a number pattern: literal text around 0 # , and . ; the
-- value given already rounded to the section's decimals.
create or replace function jet_format_section(x double precision, section text) returns text
language plpgsql immutable as $$
declare
  first int := 0; last int := 0; c text;
  min_integer int := 0; min_decimals int := 0; max_decimals int := 0;
  grouping boolean := false; has_digits boolean := false; after_point boolean := false;
  whole text; fraction text; at int;
begin
  for i in 1 .. coalesce(length(section), 0) loop
    if substr(section, i, 1) in ('0', '#', '.', ',') then
      if first = 0 then first := i; end if;
      last := i;
    end if;
  end loop;
  if first = 0 then return section; end if;
  for i in first .. last loop
    c := substr(section, i, 1);
    if c = '.' then after_point := true;
    elsif c = ',' then grouping := true;
    elsif c in ('0', '#') then
      has_digits := true;
      if after_point then
        max_decimals := max_decimals + 1;
        if c = '0' then min_decimals := max_decimals; end if;
      elsif c = '0' then min_integer := min_integer + 1;
      end if;
    end if;
  end loop;
  if not has_digits then return substr(section, 1, first - 1) || substr(section, last + 1); end if;
  whole := split_part(pg_catalog.round(abs(x)::numeric, max_decimals)::text, '.', 1);
  fraction := case when max_decimals > 0 then split_part(pg_catalog.round(abs(x)::numeric, max_decimals)::text, '.', 2) else '' end;
  while length(fraction) > min_decimals and right(fraction, 1) = '0' loop fraction := left(fraction, -1); end loop;
  if whole = '0' and min_integer = 0 then whole := ''; end if;
  while length(whole) < min_integer loop whole := '0' || whole; end loop;
  if grouping then
    at := length(whole) - 3;
    while at > 0 loop whole := left(whole, at) || ',' || substr(whole, at + 1); at := at - 3; end loop;
  end if;
  return substr(section, 1, first - 1) || case when fraction = '' then whole else whole || '.' || fraction end
         || substr(section, last + 1);
end $$;

create or replace function jet_section_decimals(section text) returns int language sql immutable as $$
  select coalesce(length((regexp_match(section, '[0#,]*\.([0#]+)'))[1]), 0) $$;

-- A pattern of up to three sections: positive; negative; zero. Halves away from zero.
create or replace function jet_format_pattern(v double precision, pattern text) returns text
language plpgsql immutable as $$
declare
  sections text[] := string_to_array(pattern, ';');
  rounded double precision := pg_catalog.round(v::numeric, jet_section_decimals(sections[1]));
begin
  if rounded = 0 and array_length(sections, 1) >= 3 then return jet_format_section(0, sections[3]); end if;
  if rounded < 0 then
    if array_length(sections, 1) >= 2 and sections[2] <> '' then
      return jet_format_section(pg_catalog.round((-v)::numeric, jet_section_decimals(sections[2])), sections[2]);
    end if;
    return '-' || jet_format_section(-rounded, sections[1]);
  end if;
  return jet_format_section(rounded, sections[1]);
end $$;

-- Format(value[, format]): a date or a number in the format given; any other
-- value as its text.
create or replace function format(double precision, text default null) returns text language plpgsql immutable as $$
declare
  name text := lower(trim(coalesce($2, '')));
  pattern text;
begin
  if $1 is null then return null; end if;
  if name in ('', 'general number') then return jet_text($1); end if;
  if name = 'yes/no' then return case when $1 <> 0 then 'Yes' else 'No' end; end if;
  if name = 'true/false' then return case when $1 <> 0 then 'True' else 'False' end; end if;
  if name = 'on/off' then return case when $1 <> 0 then 'On' else 'Off' end; end if;
  if name = 'scientific' then return upper(trim(to_char($1, '9.99EEEE'))); end if;
  pattern := case name when 'currency' then '￥#,##0.00;-￥#,##0.00' when 'fixed' then '0.00'
             when 'standard' then '#,##0.00' when 'percent' then '0.00%' else $2 end;
  return jet_format_pattern(case when position('%' in pattern) > 0 then $1 * 100 else $1 end, pattern);
end $$;
create or replace function format(timestamp, text default null) returns text language sql immutable as $$
  select case when $1 is null then null else jet_format_date($1, coalesce($2, '')) end $$;
create or replace function format(text, text default null) returns text language plpgsql immutable as $$
declare at timestamp;
begin
  if $1 is null then return null; end if;
  begin
    at := jet_moment($1);
  exception when others then
    at := null;
  end;
  if at is not null then return jet_format_date(at, coalesce($2, '')); end if;
  if coalesce($2, '') <> '' and trim($1) ~ '^[+-]?(\d+\.?\d*|\.\d+)([Ee][+-]?\d+)?$' then
    return format(trim($1)::double precision, $2);
  end if;
  return $1;
end $$;
)sql";

}  // namespace

// Builds a new QString from the UTF-8 script on every call. fromUtf8 keeps the Chinese exception
// messages intact, and open() turns the text back into UTF-8 before sending it with
// client_encoding set to UTF8.
QString jetFunctionDefinitions() { return QString::fromUtf8(kDefinitions); }

}  // namespace postgresengine
